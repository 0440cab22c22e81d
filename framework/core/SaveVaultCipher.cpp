#include "framework/core/SaveVaultCipher.h"

#include "framework/core/SaveVaultEncipherer.h"
#include "framework/core/StrictBase64.h"
#include "framework/core/ThreadPool.h"

#include <nettle/base64.h>
#include <nettle/des.h>
#include <nettle/memxor.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>

namespace Orsel {
namespace {

// Appends the first `count` characters of UTF-8 text as ASCII bytes, the way an ASCII encoder
// treats characters it cannot represent ("?"), then pads with "0".
void AppendAscii(std::string_view text, std::size_t count, SaveVaultCipher::Key& key, std::size_t& at) {
    std::size_t i = 0;
    std::size_t taken = 0;
    while (taken < count && i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (c >= 0xF0)
            length = 4;
        else if (c >= 0xE0)
            length = 3;
        else if (c >= 0xC0)
            length = 2;
        key[at++] = c < 0x80 ? c : static_cast<uint8_t>('?');
        i += length;
        ++taken;
    }
    for (; taken < count; ++taken)
        key[at++] = static_cast<uint8_t>('0');
}

struct Des {
    des_ctx ctx;
    explicit Des(const SaveVaultCipher::Key& key) {
        // des_set_key ignores the parity bits, as standard DES does; it returns 0 only for the
        // few weak keys, which still encipher correctly, so the result is not a failure here.
        (void)des_set_key(&ctx, key.data());
    }
};

// The least common multiple of a Base64 group (3 bytes) and a DES block (8 bytes).
constexpr std::size_t Unit = 24;

// Reads the Base64 of the enciphered bytes [begin, end) of `base64`, which are whole units (or run
// to the end of the text), and deciphers them into `out`; `in` has room for the enciphered bytes.
// False when the Base64 is not strict.
bool DecipherRange(std::string_view base64, std::size_t begin, std::size_t end, std::size_t length,
                   const des_ctx& ctx, const SaveVaultCipher::Key& key, uint8_t* in, uint8_t* out) {
    const std::string_view text =
        base64.substr(begin / 3 * 4, end == length ? std::string_view::npos : (end - begin) / 3 * 4);
    if (!(end == length ? StrictBase64::Decode(text, in) : StrictBase64::DecodeGroups(text, in)))
        return false;
    uint8_t before[9];
    const uint8_t* previous = key.data();
    if (begin > 0) {
        // 12 characters give the 9 bytes before the range, the last 8 of them the block.
        if (!StrictBase64::DecodeGroups(base64.substr(begin / 3 * 4 - 12, 12), before)) return false;
        previous = before + 1;
    }
    des_decrypt(&ctx, end - begin, out, in);
    memxor(out, previous, DES_BLOCK_SIZE);
    if (end - begin > DES_BLOCK_SIZE) memxor(out + DES_BLOCK_SIZE, in, end - begin - DES_BLOCK_SIZE);
    return true;
}

// Deciphering a large save in pieces of about 8 KB, on the calling thread and whichever workers of
// the thread pool are free. Each piece is worked out in a buffer of its own and written out only
// by whoever finishes it first. The caller, once no piece is left to take, works out again every
// piece still unfinished instead of waiting for a worker that the system may have put aside: it
// never waits for more than a worker copying out a piece it has finished. Workers that come late
// hold the job (and its own copy of the text) and find nothing left to do.
class DecipherJob {
public:
    static constexpr std::size_t PieceBytes = 341 * Unit; // 8,184

    DecipherJob(std::string_view base64, std::size_t length, const SaveVaultCipher::Key& key, uint8_t* out)
        : base64_(base64), length_(length), key_(key), out_(out),
          pieces_((length + PieceBytes - 1) / PieceBytes),
          state_(std::make_unique<std::atomic<uint8_t>[]>(pieces_)) {
        (void)des_set_key(&ctx_, key.data());
    }

    std::size_t Pieces() const { return pieces_; }

    // A worker's part: pieces from the counter until none is left.
    void Take() {
        for (std::size_t i; (i = next_.fetch_add(1, std::memory_order_relaxed)) < pieces_;)
            Finish(i);
    }

    // The caller's part; false when the text was not strict Base64.
    bool Run() {
        Take();
        for (std::size_t i = 0; i < pieces_; ++i)
            if (state_[i].load(std::memory_order_acquire) == Free) Finish(i);
        for (std::size_t i = 0; i < pieces_; ++i)
            for (uint8_t s; (s = state_[i].load(std::memory_order_acquire)) != Done;)
                state_[i].wait(s, std::memory_order_acquire);
        return !refused_.load(std::memory_order_relaxed);
    }

private:
    enum : uint8_t { Free, Writing, Done };

    void Finish(std::size_t i) {
        const std::size_t begin = i * PieceBytes, end = std::min(length_, begin + PieceBytes);
        uint8_t in[PieceBytes], plain[PieceBytes];
        const bool ok = DecipherRange(base64_, begin, end, length_, ctx_, key_, in, plain);
        uint8_t expected = Free;
        if (!state_[i].compare_exchange_strong(expected, Writing, std::memory_order_acq_rel)) return;
        if (ok)
            std::memcpy(out_ + begin, plain, end - begin);
        else
            refused_.store(true, std::memory_order_relaxed);
        state_[i].store(Done, std::memory_order_release);
        state_[i].notify_all();
    }

    const std::string base64_;
    const std::size_t length_;
    const SaveVaultCipher::Key key_;
    uint8_t* const out_; // the caller's, written only before the caller's Run returns
    des_ctx ctx_;
    const std::size_t pieces_;
    std::unique_ptr<std::atomic<uint8_t>[]> state_;
    std::atomic<std::size_t> next_{0};
    std::atomic<bool> refused_{false};
};

} // namespace

SaveVaultCipher::Key SaveVaultCipher::MakeKey(std::string_view password, std::string_view deviceId) {
    Key key{};
    std::size_t at = 0;
    AppendAscii(password, 4, key, at);
    AppendAscii(deviceId, 4, key, at);
    return key;
}

std::string SaveVaultCipher::Base64Encode(std::string_view bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return out;
}

std::optional<std::string> SaveVaultCipher::Base64Decode(std::string_view text) {
    std::string out(StrictBase64::DecodedLength(text), '\0');
    if (!StrictBase64::Decode(text, reinterpret_cast<uint8_t*>(out.data()))) return std::nullopt;
    return out;
}

std::string SaveVaultCipher::Encipher(std::string_view plain, const Key& key) {
    // The text is complete already, so there is nothing for a helper to follow.
    SaveVaultEncipherer encipherer(plain.data(), 0, key);
    return encipherer.Finish(plain.size());
}

std::optional<std::string> SaveVaultCipher::Decipher(std::string_view base64, const Key& key) {
    if (base64.empty()) return std::string();
    if (base64.size() % 4 != 0) return std::nullopt;
    const std::size_t length = StrictBase64::DecodedLength(base64);
    if (length == 0 || length % DES_BLOCK_SIZE != 0) return std::nullopt;
    std::string plain(length, '\0');
    auto* out = reinterpret_cast<uint8_t*>(plain.data());
    // CBC deciphers every block on its own and then XORs the enciphered block before it, so a
    // large save is deciphered in pieces side by side; enciphering cannot be split, each block
    // needs the one before.
    if (length <= DecipherJob::PieceBytes) {
        uint8_t in[DecipherJob::PieceBytes];
        Des des(key);
        if (!DecipherRange(base64, 0, length, length, des.ctx, key, in, out)) return std::nullopt;
    } else {
        auto job = std::make_shared<DecipherJob>(base64, length, key, out);
        const std::size_t helpers = std::min<std::size_t>(job->Pieces(), ThreadPool::Size()) - 1;
        try {
            for (std::size_t h = 0; h < helpers; ++h)
                ThreadPool::Post([job] { job->Take(); });
        } catch (const std::exception&) {
            // No worker to be had (out of memory or threads): this thread does it all.
        }
        if (!job->Run()) return std::nullopt;
    }
    const uint8_t pad = out[length - 1];
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = length - pad; i < length; ++i)
        if (out[i] != pad) return std::nullopt;
    plain.resize(length - pad);
    return plain;
}

} // namespace Orsel
