#pragma once
// Standard Base64 (the "+/" alphabet, "=" padding, no line breaks) read strictly: the text is whole
// groups of four characters, only the last group may end in one or two "=", and the bits that
// padding leaves over are zero. Anything else (white space, padding inside the text, a character
// outside the alphabet) is refused rather than skipped, so a damaged save is never taken for a
// good one.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Orsel {

class StrictBase64 {
public:
    // How many bytes `text` gives: three per group, less one per "=" at the end. Only a text that
    // Decode accepts gives exactly this many; others give a count that is enough room anyway.
    static std::size_t DecodedLength(std::string_view text);
    // Writes the bytes of `text` to `out` (room for DecodedLength(text) bytes). False when the text
    // is not strict Base64; `out` may then hold part of the bytes.
    static bool Decode(std::string_view text, uint8_t* out);
    // The same for a piece of a longer text that ends after it: whole groups, no padding.
    static bool DecodeGroups(std::string_view text, uint8_t* out);
};

} // namespace Orsel
