#pragma once
// How the enciphered save was read before the strict Base64 decoder and the deciphering in
// pieces: one thread and the library throughout, Nettle's Base64 decoder behind a check of the
// alphabet and the padding, then Nettle's CBC. The fuzz targets hold the new reading to it.
#include "framework/core/SaveVaultCipher.h"

#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace NettleReference {

using Orsel::SaveVaultCipher;

// The check: standard alphabet, padding only at the very end. Nettle's decoder alone would also
// skip white space and take padding inside the text.
inline bool AlphabetCheck(std::string_view text) {
    if (text.size() % 4 != 0) return false;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=')
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i) {
        const char c = text[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
              c == '/'))
            return false;
    }
    return true;
}

// Nettle's decoder; `out` is resized to what it gives.
inline bool LibraryDecode(std::string_view text, std::string& out) {
    out.resize(BASE64_DECODE_LENGTH(text.size()));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t length = out.size();
    const bool ok = base64_decode_update(&ctx, &length, reinterpret_cast<uint8_t*>(out.data()), text.size(),
                                         text.data()) &&
                    base64_decode_final(&ctx);
    out.resize(ok ? length : 0);
    return ok;
}

inline std::optional<std::string> Base64Decode(std::string_view text) {
    std::string out;
    if (!AlphabetCheck(text) || !LibraryDecode(text, out)) return std::nullopt;
    return out;
}

inline void DesDecrypt(const void* ctx, size_t length, uint8_t* dst, const uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

inline std::optional<std::string> Decipher(std::string_view text, const SaveVaultCipher::Key& key) {
    if (text.empty()) return std::string();
    auto bytes = Base64Decode(text);
    if (!bytes || bytes->empty() || bytes->size() % DES_BLOCK_SIZE != 0) return std::nullopt;
    des_ctx ctx;
    (void)des_set_key(&ctx, key.data());
    SaveVaultCipher::Key iv = key;
    auto* data = reinterpret_cast<uint8_t*>(bytes->data());
    cbc_decrypt(&ctx, DesDecrypt, DES_BLOCK_SIZE, iv.data(), bytes->size(), data, data);
    const uint8_t pad = data[bytes->size() - 1];
    if (pad < 1 || pad > DES_BLOCK_SIZE) return std::nullopt;
    for (std::size_t i = bytes->size() - pad; i < bytes->size(); ++i)
        if (data[i] != pad) return std::nullopt;
    bytes->resize(bytes->size() - pad);
    return bytes;
}

} // namespace NettleReference
