#include "framework/core/SaveVaultCipher.h"

#include "framework/core/StrictBase64.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <algorithm>
#include <cstring>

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
// block to the one before, so a helper thread would only add the cost of starting it. The pass
// goes piece by piece (the chain carries over in `iv`): each piece is enciphered and encoded, or
// decoded and deciphered, while it is still in the processor's nearest cache, and no second
// buffer the size of the save is needed.
namespace {
// Whole DES blocks and whole Base64 groups: 3,072 bytes are 4,096 characters.
constexpr std::size_t kPieceBytes = 3072;
constexpr std::size_t kPieceCharacters = kPieceBytes / 3 * 4;
static_assert(kPieceBytes % DES_BLOCK_SIZE == 0 && kPieceBytes % 3 == 0);
} // namespace

std::string SaveVaultCipher::Encipher(std::string_view plain, const Key& key) {
    if (plain.empty()) return {};
    // PKCS#7: 1 to 8 bytes, each holding their own count.
    const std::size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    const std::size_t length = plain.size() + pad;
    std::string out(BASE64_ENCODE_RAW_LENGTH(length), '\0');
    Des des(key);
    Key iv = key;
    uint8_t piece[kPieceBytes];
    for (std::size_t at = 0; at < length; at += kPieceBytes) {
        const std::size_t size = std::min(kPieceBytes, length - at);
        const std::size_t text = at < plain.size() ? std::min(size, plain.size() - at) : 0;
        if (text > 0) std::memcpy(piece, plain.data() + at, text);
        std::memset(piece + text, static_cast<int>(pad), size - text);
        cbc_encrypt(&des.ctx, DesEncrypt, DES_BLOCK_SIZE, iv.data(), size, piece, piece);
        // Every piece but the last is whole groups of three bytes, so only the end is padded.
        base64_encode_raw(out.data() + at / 3 * 4, size, piece);
    }
    return out;
}

std::optional<std::string> SaveVaultCipher::Decipher(std::string_view base64, const Key& key) {
    if (base64.empty()) return std::string();
    if (base64.size() % 4 != 0) return std::nullopt;
    const std::size_t length = StrictBase64::DecodedLength(base64);
    if (length == 0 || length % DES_BLOCK_SIZE != 0) return std::nullopt;
    std::string plain(length, '\0');
    auto* out = reinterpret_cast<uint8_t*>(plain.data());
    Des des(key);
    Key iv = key;
    for (std::size_t at = 0; at < base64.size(); at += kPieceCharacters) {
        const std::string_view text = base64.substr(at, kPieceCharacters);
        const bool last = at + text.size() == base64.size();
        uint8_t* bytes = out + at / 4 * 3;
        // Only the last piece may end in padding; "=" anywhere else is refused.
        if (!(last ? StrictBase64::Decode(text, bytes) : StrictBase64::DecodeGroups(text, bytes)))
            return std::nullopt;
        // Every piece but the last is whole blocks, and the whole is too, so the last one is.
        const std::size_t size = last ? length - at / 4 * 3 : kPieceBytes;
        cbc_decrypt(&des.ctx, DesDecrypt, DES_BLOCK_SIZE, iv.data(), size, bytes, bytes);
    }
    const uint8_t pad = out[length - 1];
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = length - pad; i < length; ++i)
        if (out[i] != pad) return std::nullopt;
    plain.resize(length - pad);
    return plain;
}

} // namespace Orsel
