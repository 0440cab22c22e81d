// The CSV splitter on arbitrary text (the first byte is the delimiter): one row per line feed
// plus one, and joining the fields and rows back gives the text again.
#include "framework/core/Utilities.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char delimiter = static_cast<char>(data[0]);
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto rows = Orsel::Utilities::ParseCSVFile(text, delimiter);
    if (rows.size() != static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1) std::abort();
    std::string joined;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r) joined += '\n';
        if (rows[r].empty()) std::abort();
        for (std::size_t f = 0; f < rows[r].size(); ++f) {
            if (f) joined += delimiter;
            // A field holds no delimiter, and no line feed unless the line feed is the delimiter.
            if (rows[r][f].find(delimiter) != std::string::npos) std::abort();
            joined += rows[r][f];
        }
    }
    if (joined != text) std::abort();
    return 0;
}
