#include "engine/render/TextRasterizer.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SharedLibrary.h"
#include "engine/ui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>
#include <vector>

namespace Engine {
namespace {

constexpr std::size_t kCacheLimit = 2048;
// The largest text picture, either way, and the most pixels the cache holds: a text of any length
// costs at most this much memory, whatever shows of it (a label never needs more than a screen).
constexpr int kMaxPictureSide = 4096;
constexpr std::size_t kCachePixelLimit = std::size_t{64} << 20;

// The game ships its fonts in its content ("Fonts/", which the build copies there); a content
// folder without them (the source tree's, which tests use) falls back to the system's copies.
const char* const kFontFolders[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                    "/usr/share/fonts/dejavu/"};

// Where the font may be, the content's copy first. The content's is named for the font library,
// which opens it itself (on a phone, from the package's assets).
std::vector<std::string> FontFiles(const std::string& name) {
    const std::string file = name == "Regular" ? "DejaVuSans.ttf"
                             : name == "Mono"  ? "DejaVuSansMono-Bold.ttf"
                                               : "DejaVuSans-Bold.ttf";
    std::vector<std::string> files{Resources::ContentPath(std::string("Fonts/") + file)};
    for (const char* folder : kFontFolders)
        files.push_back(std::string(folder) + file);
    return files;
}

// The TrueType library (and the SDL it runs on), opened when the first text is drawn: a run that
// draws nothing never loads it.
struct TtfLibrary {
#define SHOOTER_TTF_FUNCTIONS(X)                                                                             \
    X(SDL_ConvertSurfaceFormat)                                                                              \
    X(SDL_FreeSurface)                                                                                       \
    X(SDL_GetError)                                                                                          \
    X(SDL_LockSurface)                                                                                       \
    X(SDL_UnlockSurface)                                                                                     \
    X(TTF_CloseFont)                                                                                         \
    X(TTF_FontHeight)                                                                                        \
    X(TTF_FontLineSkip)                                                                                      \
    X(TTF_Init)                                                                                              \
    X(TTF_MeasureUTF8)                                                                                       \
    X(TTF_OpenFont)                                                                                          \
    X(TTF_Quit)                                                                                              \
    X(TTF_RenderUTF8_Blended)                                                                                \
    X(TTF_SizeUTF8)

#define SHOOTER_DECLARE(f) decltype(&::f) f = nullptr;
    SHOOTER_TTF_FUNCTIONS(SHOOTER_DECLARE)
#undef SHOOTER_DECLARE
    bool loaded = false;
    std::string error;
};

const TtfLibrary& Ttf() {
    // Never destroyed: the fonts are closed at exit, after other statics may have gone.
    static const TtfLibrary* const ttf = [] {
        auto* t = new TtfLibrary;
        static SharedLibrary& library = *new SharedLibrary({"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so"});
        bool found = library.IsOpen();
#define SHOOTER_FIND(f) found = found && library.Find(t->f, #f);
        SHOOTER_TTF_FUNCTIONS(SHOOTER_FIND)
#undef SHOOTER_FIND
        t->loaded = found;
        t->error = library.Error();
        return t;
    }();
    return *ttf;
}

struct State {
    bool initialised = false;
    bool failed = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    using Key = std::tuple<std::string, int, int, int, std::string>;
    std::map<Key, std::unique_ptr<Bitmap>> pictures;
    std::size_t cachedPixels = 0;
    std::set<std::string> damagedFonts; // the content's fonts already said to be unreadable

    ~State() { Close(); }
    void Close() {
        for (auto& [key, font] : fonts)
            if (font) Ttf().TTF_CloseFont(font);
        fonts.clear();
        pictures.clear();
        cachedPixels = 0;
        damagedFonts.clear();
        if (initialised) Ttf().TTF_Quit();
        initialised = false;
    }
    TTF_Font* Font(const std::string& name, int size) {
        if (failed) return nullptr;
        if (!initialised) {
            if (!Ttf().loaded) {
                Log::Warning("Text: the font library cannot be loaded; texts are not drawn: " + Ttf().error);
                failed = true;
                return nullptr;
            }
            if (Ttf().TTF_Init() != 0) {
                Log::Warning(std::string("Text: the font library did not start: ") + Ttf().SDL_GetError());
                failed = true;
                return nullptr;
            }
            initialised = true;
        }
        auto& font = fonts[{name, size}];
        if (!font) {
            const std::vector<std::string> files = FontFiles(name);
            for (std::size_t i = 0; i < files.size() && !font; ++i) {
                font = Ttf().TTF_OpenFont(files[i].c_str(), size);
                // The content's own copy is there but cannot be read (damaged, empty): said once,
                // and the system's copy is looked for.
                if (!font && i == 0 && !Resources::ContentMissing(files[0]) &&
                    damagedFonts.insert(name).second)
                    Log::Warning("Text: the font " + files[0] + " cannot be read (" + Ttf().SDL_GetError() +
                                 "); the system's copy is used if there is one");
            }
            if (!font) {
                Log::Warning(
                    "Text: no DejaVu font in the content's Fonts folder or the system; texts are not drawn");
                failed = true;
            }
        }
        return font;
    }
};

State& Get() {
    static State state;
    return state;
}

std::unique_ptr<Bitmap> ToBitmap(SDL_Surface* surface) {
    auto out = std::make_unique<Bitmap>(surface->w, surface->h);
    SDL_Surface* argb = Ttf().SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    Ttf().SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::uint32_t* dst = out->Row(y);
        for (int x = 0; x < argb->w; ++x)
            dst[x] = (src[x] & 0xff000000u) | 0x00ffffffu;
    }
    Ttf().SDL_UnlockSurface(argb);
    Ttf().SDL_FreeSurface(argb);
    return out;
}

// The font has no glyph for a tab, and the game spaces columns with them ("CASH REWARD\t\t\t300").
std::string ExpandTabs(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            out += "    ";
        else
            out += c;
    }
    return out;
}

// Bytes of the first `characters` UTF-8 characters of `text`.
std::size_t BytesOf(std::string_view text, int characters) {
    std::size_t at = 0;
    for (int n = 0; at < text.size() && n <= characters; ++at)
        if ((static_cast<unsigned char>(text[at]) & 0xc0) != 0x80 && n++ == characters) break;
    return at;
}

int WidthOf(TTF_Font* font, std::string_view text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    return Ttf().TTF_SizeUTF8(font, std::string(text).c_str(), &w, &h) == 0 ? w : 0;
}

// The most bytes of a text that can fit in `width` pixels: a glyph is at least a pixel wide and a
// character at most four bytes. Measuring only so much keeps a long word from being measured over
// and over as it is cut into lines.
std::string_view Reach(std::string_view text, int width) {
    return text.substr(0, (static_cast<std::size_t>(std::max(width, 0)) + 1) * 4);
}

// A word's width, or more than `width` when it cannot fit in it.
int WidthWithin(TTF_Font* font, std::string_view word, int width) {
    const std::string_view reach = Reach(word, width);
    return reach.size() < word.size() ? width + 1 : WidthOf(font, reach);
}

// How much of `text` fits in `width` pixels: at least one character, so every step makes progress.
std::size_t FittingBytes(TTF_Font* font, std::string_view text, int width) {
    text = Reach(text, width);
    int extent = 0, count = 0;
    if (Ttf().TTF_MeasureUTF8(font, std::string(text).c_str(), width, &extent, &count) != 0) count = 0;
    return std::max<std::size_t>(BytesOf(text, std::max(count, 1)), 1);
}

// Breaks `text` into the lines it shows as: at line breaks, and with a wrap width greedily at
// spaces (a word wider than the width is broken where it reaches it). Every word is measured once,
// so the work grows with the text's length, and lines stop at `maxLines`.
std::vector<std::string> LayOut(TTF_Font* font, std::string_view text, int wrapWidth, std::size_t maxLines) {
    std::vector<std::string> lines;
    const int space = WidthOf(font, " ");
    while (lines.size() < maxLines) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view paragraph = text.substr(0, end);
        if (wrapWidth <= 0) {
            lines.emplace_back(paragraph.substr(0, FittingBytes(font, paragraph, kMaxPictureSide)));
        } else {
            std::string line;
            int lineWidth = 0;
            bool started = false;
            const std::size_t before = lines.size();
            while (!paragraph.empty() && lines.size() < maxLines) {
                const std::size_t gap = std::min(paragraph.find(' '), paragraph.size());
                std::string_view word = paragraph.substr(0, gap);
                const int width = WidthWithin(font, word, wrapWidth);
                if (started && lineWidth + space + width <= wrapWidth) {
                    line.append(1, ' ').append(word);
                    lineWidth += space + width;
                } else if (width <= wrapWidth) {
                    if (started) lines.push_back(std::move(line));
                    line.assign(word);
                    lineWidth = width;
                } else {
                    // Too wide for any line: a piece that fills a line of its own; the rest of the
                    // word starts the next line.
                    if (started) lines.push_back(std::move(line));
                    if (lines.size() >= maxLines) break;
                    const std::size_t piece = FittingBytes(font, word, wrapWidth);
                    lines.emplace_back(word.substr(0, piece));
                    line.clear();
                    started = false;
                    paragraph.remove_prefix(piece);
                    continue;
                }
                started = true;
                paragraph.remove_prefix(std::min(gap + 1, paragraph.size()));
            }
            // A blank paragraph is a line too.
            if ((started || lines.size() == before) && lines.size() < maxLines)
                lines.push_back(std::move(line));
        }
        if (end == text.size()) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Draws the lines one under the other, aligned within the widest, as white with coverage alpha.
std::unique_ptr<Bitmap> DrawLines(TTF_Font* font, const std::vector<std::string>& lines,
                                  TextAlignment alignment) {
    const SDL_Color white{255, 255, 255, 255};
    std::vector<std::unique_ptr<Bitmap>> rendered;
    int width = 0;
    for (const auto& line : lines) {
        SDL_Surface* surface =
            line.empty() ? nullptr : Ttf().TTF_RenderUTF8_Blended(font, line.c_str(), white);
        rendered.push_back(surface ? ToBitmap(surface) : nullptr);
        if (surface) Ttf().SDL_FreeSurface(surface);
        if (rendered.back()) width = std::max(width, rendered.back()->width);
    }
    const int skip = Ttf().TTF_FontLineSkip(font);
    const int height =
        std::min(kMaxPictureSide, skip * static_cast<int>(lines.size() - 1) + Ttf().TTF_FontHeight(font));
    width = std::min(width, kMaxPictureSide);
    if (width <= 0 || height <= 0) return nullptr;
    auto out = std::make_unique<Bitmap>(width, height, 0x00ffffffu);
    for (std::size_t i = 0; i < rendered.size(); ++i) {
        const Bitmap* line = rendered[i].get();
        if (!line) continue;
        const int top = skip * static_cast<int>(i);
        const int shown = std::min(line->width, width);
        const int left = alignment == TextAlignment::Left    ? 0
                         : alignment == TextAlignment::Right ? width - shown
                                                             : (width - shown) / 2;
        for (int y = 0; y < line->height && top + y < height; ++y)
            std::copy_n(line->Row(y), shown, out->Row(top + y) + left);
    }
    return out;
}

} // namespace

const Bitmap* TextRasterizer::Render(const std::string& text, int pixelSize, int wrapWidth,
                                     TextAlignment alignment, const std::string& fontName) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 512);
    State& state = Get();
    const State::Key key{fontName, pixelSize, wrapWidth, static_cast<int>(alignment), text};
    if (auto it = state.pictures.find(key); it != state.pictures.end()) return it->second.get();
    TTF_Font* font = state.Font(fontName, pixelSize);
    if (!font) return nullptr;
    const std::string shown = text.find('\t') == std::string::npos ? text : ExpandTabs(text);
    const auto maxLines =
        static_cast<std::size_t>(kMaxPictureSide / std::max(1, Ttf().TTF_FontLineSkip(font)) + 1);
    auto picture =
        DrawLines(font, LayOut(font, shown, std::min(wrapWidth, kMaxPictureSide), maxLines), alignment);
    // A full cache starts over: texts that change every frame (timers) must not grow it for ever.
    const std::size_t pixels = picture ? picture->pixels.size() : 0;
    if (state.pictures.size() >= kCacheLimit || state.cachedPixels + pixels > kCachePixelLimit) {
        state.pictures.clear();
        state.cachedPixels = 0;
    }
    state.cachedPixels += pixels;
    return (state.pictures[key] = std::move(picture)).get();
}

bool TextRasterizer::Measure(const std::string& text, int pixelSize, const std::string& fontName, int& width,
                             int& lineHeight) {
    if (pixelSize <= 0) return false;
    TTF_Font* font = Get().Font(fontName, std::min(pixelSize, 512));
    if (!font) return false;
    int h = 0;
    width = 0;
    const std::string shown = text.find('\t') == std::string::npos ? text : ExpandTabs(text);
    if (!shown.empty() && Ttf().TTF_SizeUTF8(font, shown.c_str(), &width, &h) != 0) return false;
    lineHeight = Ttf().TTF_FontLineSkip(font);
    return true;
}

bool TextRasterizer::Available() { return Get().Font("", 16) != nullptr; }

void TextRasterizer::Shutdown() { Get().Close(); }

} // namespace Engine
