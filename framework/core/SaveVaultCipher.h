#pragma once
// The save file's cipher: DES in CBC mode with PKCS#7 padding, key and initialisation vector both
// the 8 key bytes, carried as standard Base64 (padding, no line breaks). Any DES implementation
// with the same key reads the files.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orsel {

class SaveVaultCipher {
public:
    using Key = std::array<uint8_t, 8>;

    // 4 bytes of the password then 4 of the device identifier, each character as one ASCII byte
    // ("?" for a character outside ASCII); a shorter password or identifier is padded with "0"
    // so that every device still gets a full, stable key.
    static Key MakeKey(std::string_view password, std::string_view deviceId);

    // Empty text gives empty text.
    static std::string Encipher(std::string_view plain, const Key& key);
    // nullopt when the text is not Base64 of whole DES blocks with valid padding.
    static std::optional<std::string> Decipher(std::string_view base64, const Key& key);

    static std::string Base64Encode(std::string_view bytes);
    static std::optional<std::string> Base64Decode(std::string_view text);
};

} // namespace Orsel
