#include "framework/core/SaveVaultCipher.h"

#include "framework/core/StrictBase64.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstring>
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

// The exact nettle_cipher_func signatures, so no function pointer is called through a cast.
void DesEncrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DesDecrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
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
    base64_encode_raw(out.data(), bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    return out;
}

std::optional<std::string> SaveVaultCipher::Base64Decode(std::string_view text) {
    std::string out(StrictBase64::DecodedLength(text), '\0');
    if (!StrictBase64::Decode(text, reinterpret_cast<uint8_t*>(out.data()))) return std::nullopt;
    return out;
}

// One pass each way on the caller's thread: a real save is under a kilobyte, and CBC chains every
// block to the one before, so a helper thread would only add the cost of starting it.
std::string SaveVaultCipher::Encipher(std::string_view plain, const Key& key) {
    if (plain.empty()) return {};
    // PKCS#7: 1 to 8 bytes, each holding their own count.
    const std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    const std::size_t length = plain.size() + pad;
    auto bytes = std::make_unique_for_overwrite<uint8_t[]>(length);
    std::memcpy(bytes.get(), plain.data(), plain.size());
    std::memset(bytes.get() + plain.size(), static_cast<int>(pad), pad);
    Des des(key);
    Key iv = key;
    cbc_encrypt(&des.ctx, DesEncrypt, DES_BLOCK_SIZE, iv.data(), length, bytes.get(), bytes.get());
    std::string out(BASE64_ENCODE_RAW_LENGTH(length), '\0');
    base64_encode_raw(out.data(), length, bytes.get());
    return out;
}

std::optional<std::string> SaveVaultCipher::Decipher(std::string_view base64, const Key& key) {
    if (base64.empty()) return std::string();
    if (base64.size() % 4 != 0) return std::nullopt;
    const std::size_t length = StrictBase64::DecodedLength(base64);
    if (length == 0 || length % DES_BLOCK_SIZE != 0) return std::nullopt;
    std::string plain(length, '\0');
    auto* out = reinterpret_cast<uint8_t*>(plain.data());
    if (!StrictBase64::Decode(base64, out)) return std::nullopt;
    Des des(key);
    Key iv = key;
    cbc_decrypt(&des.ctx, DesDecrypt, DES_BLOCK_SIZE, iv.data(), length, out, out);
    const uint8_t pad = out[length - 1];
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = length - pad; i < length; ++i)
        if (out[i] != pad) return std::nullopt;
    plain.resize(length - pad);
    return plain;
}

} // namespace Orsel
