// The strict Base64 decoder against the library behind the check that used to guard it
// (NettleReference.h): the same texts accepted and refused, the same bytes, and an accepted text is
// exactly what the encoder writes for its bytes.
#include "framework/core/SaveVaultCipher.h"
#include "fuzz/NettleReference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using Orsel::SaveVaultCipher;

void ExpectSameAsTheLibrary(std::string_view text) {
    const auto strict = SaveVaultCipher::Base64Decode(text);
    if (strict != NettleReference::Base64Decode(text)) std::abort();
    if (strict && SaveVaultCipher::Base64Encode(*strict) != text) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    ExpectSameAsTheLibrary(input);
    // Random bytes are rarely Base64, so also the encoding of the input with one character changed,
    // at a place and to a value the input chooses, and with the padding cut or doubled.
    const std::string encoded = SaveVaultCipher::Base64Encode(input);
    ExpectSameAsTheLibrary(encoded);
    if (size >= 2) {
        std::string damaged = encoded;
        damaged[(data[0] | data[1] << 8) % damaged.size()] = static_cast<char>(data[size - 1]);
        ExpectSameAsTheLibrary(damaged);
    }
    if (!encoded.empty() && encoded.back() == '=') {
        ExpectSameAsTheLibrary(encoded.substr(0, encoded.size() - 1));
        ExpectSameAsTheLibrary(encoded + "=");
        ExpectSameAsTheLibrary(encoded.substr(0, encoded.size() - 1) + "A");
    }
    return 0;
}
