// The enciphered save-file path on arbitrary input: Base64, DES-CBC, PKCS#7 padding, then the
// parser; and enciphering any text reads back the same text.
#include "framework/core/SaveVaultCipher.h"
#include "fuzz/FuzzChecks.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Orsel;
    static const SaveVaultCipher::Key key = SaveVaultCipher::MakeKey("7kwT", "fuzz-device");
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    if (auto plain = SaveVaultCipher::Decipher(input, key)) {
        SaveVaultTable table;
        SaveVaultFormat::Deserialize(*plain, table);
        FuzzChecks::ExpectRoundTrip(table);
    }
    if (SaveVaultCipher::Decipher(SaveVaultCipher::Encipher(input, key), key) != input) std::abort();
    return 0;
}
