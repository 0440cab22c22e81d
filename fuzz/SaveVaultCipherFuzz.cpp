// The enciphered save-file path on arbitrary input: Base64, DES-CBC, PKCS#7 padding, then the
// parser; and enciphering any text reads back the same text.
//
// The deciphering in pieces is checked against the way the save was read before it
// (NettleReference.h): both must accept and refuse the same texts and give the same bytes.
#include "framework/core/SaveVaultCipher.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/NettleReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using Orsel::SaveVaultCipher;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const SaveVaultCipher::Key key = SaveVaultCipher::MakeKey("7kwT", "fuzz-device");
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const auto plain = SaveVaultCipher::Decipher(input, key);
    if (plain != NettleReference::Decipher(input, key)) std::abort();
    if (plain) {
        Orsel::SaveVaultTable table;
        Orsel::SaveVaultFormat::Deserialize(*plain, table);
        FuzzChecks::ExpectRoundTrip(table);
    }
    const std::string enciphered = SaveVaultCipher::Encipher(input, key);
    if (SaveVaultCipher::Decipher(enciphered, key) != input) std::abort();
    // Good Base64 with one character changed, at a place and to a value the input chooses: the
    // damage a file most often shows, and what random bytes rarely reach.
    if (size >= 2 && !enciphered.empty()) {
        std::string damaged = enciphered;
        damaged[(data[0] | data[1] << 8) % damaged.size()] = static_cast<char>(data[size - 1]);
        if (SaveVaultCipher::Decipher(damaged, key) != NettleReference::Decipher(damaged, key)) std::abort();
    }
    return 0;
}
