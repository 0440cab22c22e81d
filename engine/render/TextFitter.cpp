/*
 * Breaks text into lines and picks the largest whole font size at which they fit a rectangle,
 * stepping down from the maximum one size at a time. Each size is laid out in full with widths
 * measured by the rasterizer, and the chosen layout is kept in one map for the process. Results
 * are returned by reference into that map, so a caller must be done with one before a later call
 * may empty the map.
 */
#include "engine/render/TextFitter.h"

#include "engine/render/TextRasterizer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace Engine {
namespace {

constexpr std::size_t kCacheLimit = 2048;

// Empty parts are kept: "a  b" split at spaces gives "a", "" and "b". Empty text gives one empty
// part, so the result has at least one element.
std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto end = text.find(at, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// A failed measurement counts as zero width, so it does not cause a line break.
float WidthOf(const std::string& line, int size, const std::string& font) {
    int w = 0, lineHeight = 0;
    return TextRasterizer::Measure(line, size, font, w, lineHeight) ? static_cast<float>(w) : 0;
}

// Greedy wrapping by words at one size; without `wrap`, lines break only at line feeds.
TextLayout LayOut(const std::string& text, const std::string& font, int size, float width, float height,
                  bool wrap) {
    TextLayout layout;
    layout.size = size;
    int w = 0, lineHeight = 0;
    // Measuring an empty string is enough to get the line height. On failure `lines` stays empty,
    // which Layout takes as a sign to stop trying sizes.
    if (!TextRasterizer::Measure("", size, font, w, lineHeight)) return layout;
    int lineCount = 0;
    for (const std::string& paragraph : Split(text, '\n')) {
        std::string line;
        for (const std::string& word : Split(paragraph, ' ')) {
            // An empty part stands for a repeated space: "a  b" grows from "a" to "a " and then to
            // "a  b". At the start of a paragraph the line is still empty, so leading spaces are
            // dropped.
            if (word.empty() && !line.empty()) {
                line += ' ';
                continue;
            }
            const float wordWidth = WidthOf(word, size, font);
            // A word is not broken up here; one that is too wide stays whole and keeps `fits`
            // false for this size.
            if (wordWidth > width) layout.wordSplit = true;
            const std::string candidate = line.empty() ? word : line + ' ' + word;
            // With width 100, if "aaa" measures 60 and "aaa bbb" 130, "aaa" is closed and "bbb"
            // starts the next line. The check for an empty line avoids a blank line before a word
            // that is too wide by itself.
            if (wrap && !line.empty() && WidthOf(candidate, size, font) > width) {
                layout.width = std::max(layout.width, WidthOf(line, size, font));
                layout.lines += line + '\n';
                ++lineCount;
                line = word;
            } else {
                line = candidate;
            }
        }
        // The rest of the paragraph becomes a line even when empty, so blank lines in the text
        // count towards the height.
        layout.width = std::max(layout.width, WidthOf(line, size, font));
        layout.lines += line + '\n';
        ++lineCount;
    }
    // Removes the line feed after the last line; there is one to remove because Split returns at
    // least one paragraph.
    layout.lines.pop_back();
    layout.height = static_cast<float>(lineCount * lineHeight);
    layout.fits = !layout.wordSplit && layout.width <= width && layout.height <= height;
    return layout;
}

struct Cache {
    using Key = std::tuple<std::string, std::string, int, int, bool, int, int, bool>;
    // The key holds every argument of Layout, with width and height in hundredths: 120.296 and
    // 120.304 both become 12030 and share an entry.
    std::map<Key, TextLayout> layouts;
};
Cache& Get() {
    static Cache cache;
    return cache;
}

} // namespace

const TextLayout& TextFitter::Layout(const std::string& text, const std::string& font, int maxSize,
                                     int minSize, bool bestFit, float width, float height, bool wrap) {
    // Rectangles are compared to a hundredth of a unit: animated sizes must not grow the cache
    // by a float's last bits.
    const Cache::Key key{text,
                         font,
                         maxSize,
                         minSize,
                         bestFit,
                         static_cast<int>(std::lround(width * 100)),
                         static_cast<int>(std::lround(height * 100)),
                         wrap};
    auto& layouts = Get().layouts;
    if (auto it = layouts.find(key); it != layouts.end()) return it->second;
    TextLayout chosen;
    // A minimum above the maximum leaves one size to try, and a minimum of 0 or less is raised to
    // 1. Without best fit only `maxSize` is tried.
    const int smallest = bestFit ? std::max(1, std::min(minSize, maxSize)) : maxSize;
    for (int size = maxSize; size >= smallest && size > 0; --size) {
        chosen = LayOut(text, font, size, width, height, wrap);
        // If no size fits, the loop runs out and `chosen` keeps the layout of the smallest size,
        // with `fits` false. Empty text also stops at the first size.
        if (chosen.fits || chosen.lines.empty()) break;
    }
    // A full cache starts over, as the text pictures do.
    if (layouts.size() >= kCacheLimit) layouts.clear();
    return layouts[key] = std::move(chosen);
}

void TextFitter::Clear() { Get().layouts.clear(); }

} // namespace Engine
