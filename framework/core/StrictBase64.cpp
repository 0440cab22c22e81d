#include "framework/core/StrictBase64.h"

#include <array>

namespace Orsel {
namespace {

constexpr uint8_t Invalid = 0xFF;

constexpr std::array<uint8_t, 256> MakeTable() {
    std::array<uint8_t, 256> table{};
    for (auto& v : table)
        v = Invalid;
    constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < alphabet.size(); ++i)
        table[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);
    return table;
}

constexpr std::array<uint8_t, 256> Table = MakeTable();

uint8_t Value(char c) { return Table[static_cast<uint8_t>(c)]; }

std::size_t Padding(std::string_view text) {
    if (text.empty() || text.back() != '=') return 0;
    return text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
}

} // namespace

std::size_t StrictBase64::DecodedLength(std::string_view text) {
    // A text of broken length is refused anyway; its padding is not counted, so that a lone "="
    // still gives a size.
    const std::size_t groups = text.size() / 4 * 3;
    return text.size() % 4 == 0 ? groups - Padding(text) : groups;
}

bool StrictBase64::DecodeGroups(std::string_view text, uint8_t* out) {
    if (text.size() % 4 != 0) return false;
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    const std::size_t groups = text.size() / 4;
    // Every invalid character has the top bits set, so one test after the loop finds any of them
    // and the loop itself has no branch but its own.
    uint32_t seen = 0;
    for (std::size_t g = 0; g < groups; ++g, in += 4, out += 3) {
        const uint32_t a = Table[in[0]], b = Table[in[1]], c = Table[in[2]], d = Table[in[3]];
        seen |= a | b | c | d;
        const uint32_t word = a << 18 | b << 12 | c << 6 | d;
        out[0] = static_cast<uint8_t>(word >> 16);
        out[1] = static_cast<uint8_t>(word >> 8);
        out[2] = static_cast<uint8_t>(word);
    }
    return (seen & 0xC0) == 0;
}

bool StrictBase64::Decode(std::string_view text, uint8_t* out) {
    if (text.size() % 4 != 0) return false;
    const std::size_t padding = Padding(text);
    if (padding == 0) return DecodeGroups(text, out);
    // The last group holds the padding; it has two or three characters of data.
    const std::size_t head = text.size() - 4;
    if (!DecodeGroups(text.substr(0, head), out)) return false;
    const uint32_t a = Value(text[head]), b = Value(text[head + 1]);
    if ((a | b) & 0xC0) return false;
    out += head / 4 * 3;
    if (padding == 2) {
        // 12 bits for one byte: the last 4 must be zero, or the text was not written by an encoder.
        if (b & 0x0F) return false;
        out[0] = static_cast<uint8_t>(a << 2 | b >> 4);
        return true;
    }
    const uint32_t c = Value(text[head + 2]);
    if ((c & 0xC0) || (c & 0x03)) return false;
    out[0] = static_cast<uint8_t>(a << 2 | b >> 4);
    out[1] = static_cast<uint8_t>(b << 4 | c >> 2);
    return true;
}

} // namespace Orsel
