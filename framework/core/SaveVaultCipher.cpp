#include "framework/core/SaveVaultCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>
#include <nettle/memxor.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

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

// Exact nettle_cipher_func signatures, so no function pointer is called through a cast.
void DesEncrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

// Splits [0, count) into pieces of whole `unit`s and runs `work(begin, end)` on each, on helper
// threads when the text is large enough to pay for them. Every piece is independent (Base64
// groups, CBC decryption blocks), and all threads are joined before returning, so callers still see
// a plain function call on their own thread.
template <class Work> void ForEachPiece(std::size_t count, std::size_t unit, Work work) {
    constexpr std::size_t MinPiece = 64 * 1024;
    const std::size_t units = count / unit;
    const std::size_t hardware = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t pieces =
        std::min<std::size_t>({hardware, 8, std::max<std::size_t>(1, count / MinPiece)});
    if (pieces <= 1) {
        work(0, count);
        return;
    }
    const std::size_t perPiece = (units + pieces - 1) / pieces * unit;
    std::vector<std::thread> helpers;
    helpers.reserve(pieces - 1);
    for (std::size_t begin = perPiece; begin < count; begin += perPiece)
        helpers.emplace_back([=] { work(begin, std::min(count, begin + perPiece)); });
    work(0, std::min(count, perPiece));
    for (auto& t : helpers)
        t.join();
}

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
    const auto* src = reinterpret_cast<const uint8_t*>(bytes.data());
    // Every 3 bytes become 4 characters on their own; only the last piece may need padding.
    ForEachPiece(bytes.size(), BASE64_BINARY_BLOCK_SIZE, [&](std::size_t begin, std::size_t end) {
        base64_encode_raw(out.data() + begin / 3 * 4, end - begin, src + begin);
    });
    return out;
}

std::optional<std::string> SaveVaultCipher::Base64Decode(std::string_view text) {
    // Standard alphabet with padding only at the very end: nettle's decoder would also skip white
    // space and accept padding inside the text, which a damaged file must not be mistaken for.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    const std::size_t body = text.size() - padding;
    for (std::size_t i = 0; i < body; ++i) {
        const char c = text[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/';
        if (!ok) return std::nullopt;
    }
    std::string out(text.size() / 4 * 3, '\0');
    std::atomic<bool> failed{false};
    std::size_t total = 0; // written by the piece that holds the end only
    ForEachPiece(text.size(), BASE64_TEXT_BLOCK_SIZE, [&](std::size_t begin, std::size_t end) {
        base64_decode_ctx ctx;
        base64_decode_init(&ctx);
        // 4 characters give at most 3 bytes, so each piece has exactly its room in `out`.
        std::size_t length = (end - begin) / 4 * 3;
        const bool ok =
            base64_decode_update(&ctx, &length, reinterpret_cast<uint8_t*>(out.data()) + begin / 4 * 3,
                                 end - begin, text.data() + begin) &&
            base64_decode_final(&ctx);
        if (!ok) failed = true;
        if (end == text.size()) total = begin / 4 * 3 + length;
    });
    if (failed) return std::nullopt;
    out.resize(total);
    return out;
}

std::string SaveVaultCipher::Encipher(std::string_view plain, const Key& key) {
    if (plain.empty()) return {};
    const std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE; // PKCS#7: 1..8 bytes
    std::vector<uint8_t> buffer(plain.size() + pad, static_cast<uint8_t>(pad));
    std::memcpy(buffer.data(), plain.data(), plain.size());
    Des des(key);
    Key iv = key;
    cbc_encrypt(&des.ctx, DesEncrypt, DES_BLOCK_SIZE, iv.data(), buffer.size(), buffer.data(), buffer.data());
    return Base64Encode(std::string_view(reinterpret_cast<const char*>(buffer.data()), buffer.size()));
}

std::optional<std::string> SaveVaultCipher::Decipher(std::string_view base64, const Key& key) {
    if (base64.empty()) return std::string();
    const auto bytes = Base64Decode(base64);
    if (!bytes || bytes->empty() || bytes->size() % DES_BLOCK_SIZE != 0) return std::nullopt;
    const auto* in = reinterpret_cast<const uint8_t*>(bytes->data());
    std::string plain(bytes->size(), '\0');
    auto* out = reinterpret_cast<uint8_t*>(plain.data());
    Des des(key);
    // CBC deciphers every block on its own (then XORs the block before it), so pieces can run
    // side by side; enciphering cannot, each block needs the one before.
    ForEachPiece(bytes->size(), DES_BLOCK_SIZE, [&](std::size_t begin, std::size_t end) {
        des_decrypt(&des.ctx, end - begin, out + begin, in + begin);
        memxor(out + begin, begin == 0 ? key.data() : in + begin - DES_BLOCK_SIZE, DES_BLOCK_SIZE);
        if (end - begin > DES_BLOCK_SIZE)
            memxor(out + begin + DES_BLOCK_SIZE, in + begin, end - begin - DES_BLOCK_SIZE);
    });
    const uint8_t pad = out[plain.size() - 1];
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (out[i] != pad) return std::nullopt;
    plain.resize(plain.size() - pad);
    return plain;
}

} // namespace Orsel
