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
#include <functional>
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

// Splits [0, count) into pieces of whole `unit`s, about `piece` long, and runs `work(begin, end)`
// on each. The calling thread and whichever workers of the thread pool are free take pieces from
// one counter, and the caller waits only for pieces a worker has already begun: on a busy machine
// or a busy pool it simply does more of them itself. Every piece is independent (its Base64 and
// its CBC decryption blocks), so callers still see a plain function call on their own thread.
template <class Work> void ForEachPiece(std::size_t count, std::size_t unit, std::size_t piece, Work work) {
    const std::size_t perPiece = std::max<std::size_t>(1, piece / unit) * unit;
    const std::size_t pieces = (count + perPiece - 1) / perPiece;
    if (pieces <= 1) {
        work(0, count);
        return;
    }
    struct Shared {
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> finished{0};
        std::function<void(std::size_t)> run; // only called for a piece taken before the caller returns
        std::size_t pieces = 0;
        void Take() {
            for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
                run(i);
                if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == pieces) finished.notify_all();
            }
        }
    };
    auto shared = std::make_shared<Shared>();
    shared->pieces = pieces;
    shared->run = [&](std::size_t i) { work(i * perPiece, std::min(count, (i + 1) * perPiece)); };
    const std::size_t helpers = std::min<std::size_t>(pieces, ThreadPool::Size()) - 1;
    try {
        for (std::size_t h = 0; h < helpers; ++h)
            ThreadPool::Post([shared] { shared->Take(); });
    } catch (const std::exception&) {
        // No helper to be had (out of memory or threads): the caller does the rest.
    }
    shared->Take();
    for (std::size_t f; (f = shared->finished.load(std::memory_order_acquire)) < pieces;)
        shared->finished.wait(f, std::memory_order_acquire);
}

// Small pieces keep every thread busy to the end; each costs a few microseconds to hand out, and
// deciphering 8 KB takes about a tenth of a millisecond.
constexpr std::size_t DecipherPiece = 8 * 1024;

// The least common multiple of a Base64 group (3 bytes) and a DES block (8 bytes).
constexpr std::size_t Unit = 24;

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
    std::unique_ptr<uint8_t[]> enciphered(new uint8_t[length]);
    std::string plain(length, '\0');
    auto* out = reinterpret_cast<uint8_t*>(plain.data());
    Des des(key);
    std::atomic<bool> refused{false};
    // Each piece reads its own Base64 and deciphers it: CBC deciphers every block on its own and
    // then XORs the enciphered block before it, so pieces run side by side; enciphering cannot,
    // each block needs the one before. Pieces are whole multiples of 24 bytes, which are both
    // whole Base64 groups and whole DES blocks.
    ForEachPiece(length, Unit, DecipherPiece, [&](std::size_t begin, std::size_t end) {
        const std::string_view text =
            base64.substr(begin / 3 * 4, end == length ? std::string_view::npos : (end - begin) / 3 * 4);
        uint8_t* in = enciphered.get() + begin;
        const bool ok = end == length ? StrictBase64::Decode(text, in) : StrictBase64::DecodeGroups(text, in);
        if (!ok) {
            refused = true;
            return;
        }
        uint8_t before[9];
        const uint8_t* previous = key.data();
        if (begin > 0) {
            // 12 characters give the 9 bytes before the piece, the last 8 of them the block.
            if (!StrictBase64::DecodeGroups(base64.substr(begin / 3 * 4 - 12, 12), before)) {
                refused = true;
                return;
            }
            previous = before + 1;
        }
        des_decrypt(&des.ctx, end - begin, out + begin, in);
        memxor(out + begin, previous, DES_BLOCK_SIZE);
        if (end - begin > DES_BLOCK_SIZE)
            memxor(out + begin + DES_BLOCK_SIZE, in, end - begin - DES_BLOCK_SIZE);
    });
    if (refused) return std::nullopt;
    const uint8_t pad = out[length - 1];
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = length - pad; i < length; ++i)
        if (out[i] != pad) return std::nullopt;
    plain.resize(length - pad);
    return plain;
}

} // namespace Orsel
