#include "engine/render/TextRasterizer.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

namespace Engine {
namespace {

constexpr std::size_t kCacheLimit = 2048;

const char* const kFontFolders[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                                    "/usr/share/fonts/dejavu/"};

std::string FontFile(const std::string& name) {
    const std::string file = name == "Regular" ? "DejaVuSans.ttf"
                             : name == "Mono"  ? "DejaVuSansMono-Bold.ttf"
                                               : "DejaVuSans-Bold.ttf";
    for (const char* folder : kFontFolders)
        if (std::filesystem::exists(std::string(folder) + file)) return std::string(folder) + file;
    return "";
}

struct State {
    bool initialised = false;
    bool failed = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    using Key = std::tuple<std::string, int, int, int, std::string>;
    std::map<Key, std::unique_ptr<Bitmap>> pictures;

    ~State() { Close(); }
    void Close() {
        for (auto& [key, font] : fonts)
            if (font) TTF_CloseFont(font);
        fonts.clear();
        pictures.clear();
        if (initialised) TTF_Quit();
        initialised = false;
    }
    TTF_Font* Font(const std::string& name, int size) {
        if (failed) return nullptr;
        if (!initialised) {
            if (TTF_Init() != 0) {
                Log::Warning(std::string("Text: the font library did not start: ") + TTF_GetError());
                failed = true;
                return nullptr;
            }
            initialised = true;
        }
        auto& font = fonts[{name, size}];
        if (!font) {
            const std::string file = FontFile(name);
            font = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), size);
            if (!font) {
                Log::Warning("Text: no DejaVu font found; texts are not drawn (install fonts-dejavu-core)");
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
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch);
        std::uint32_t* dst = out->Row(y);
        for (int x = 0; x < argb->w; ++x)
            dst[x] = (src[x] & 0xff000000u) | 0x00ffffffu;
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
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
    TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
    const SDL_Color white{255, 255, 255, 255};
    const std::string shown = text.find('\t') == std::string::npos ? text : ExpandTabs(text);
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), white,
                                                          static_cast<Uint32>(std::max(0, wrapWidth)));
    std::unique_ptr<Bitmap> picture;
    if (surface) {
        picture = ToBitmap(surface);
        SDL_FreeSurface(surface);
    }
    // A full cache starts over: texts that change every frame (timers) must not grow it for ever.
    if (state.pictures.size() >= kCacheLimit) state.pictures.clear();
    return (state.pictures[key] = std::move(picture)).get();
}

bool TextRasterizer::Available() { return Get().Font("", 16) != nullptr; }

void TextRasterizer::Shutdown() { Get().Close(); }

} // namespace Engine
