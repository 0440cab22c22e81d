/*
 * Turns content picture files into bitmaps on first request and keeps the outcome, good or failed,
 * in a map that belongs to the current engine context. A sprite request goes through the file
 * lookup, which reads the bytes, checks the size given in the picture's header and only then
 * decodes the pixels. Callers get plain pointers to bitmaps the map owns, valid until the map is
 * cleared or its context part goes. Writing a PNG is separate and does not touch the map.
 */
#include "engine/render/PictureCache.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/NineSlice.h"
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace Engine {
namespace {

// Decoded from the content root of the context, so it goes with that context.
struct DecodedPictures : ContextPart {
    // A null entry means the file was tried and failed. Each bitmap has its own allocation, so
    // adding entries does not move the ones already handed out.
    std::map<std::string, std::unique_ptr<Bitmap>> byFile;
};
std::map<std::string, std::unique_ptr<Bitmap>>& Cache() {
    return EngineContext::Current().Part<DecodedPictures>(EngineContext::Slot::Pictures).byFile;
}

} // namespace

bool DecodePicture(const std::string& bytes, Bitmap& out) {
    // The limit is 64 MiB (67,108,864 bytes), which also keeps the cast of the size to int below
    // in range.
    if (bytes.empty() || bytes.size() > 64u << 20) return false;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the loop can step by 4
    // bytes; `n` gets the file's own count and is not used.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) return false;
    out.Resize(w, h);
    for (std::size_t i = 0; i < out.pixels.size(); ++i) {
        const stbi_uc* p = data + i * 4;
        out.pixels[i] = PackPixel(p[0], p[1], p[2], p[3]);
    }
    stbi_image_free(data);
    return true;
}

bool WritePng(const Bitmap& bitmap, const std::string& path) {
    if (bitmap.Empty()) return false;
    std::vector<unsigned char> rgba(bitmap.pixels.size() * 4);
    // Alpha sits in the top byte of a pixel, but PNG wants it last: 0x80FF4020 is written as FF 40
    // 20 80.
    for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
        const std::uint32_t p = bitmap.pixels[i];
        rgba[i * 4 + 0] = static_cast<unsigned char>(p >> 16);
        rgba[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
        rgba[i * 4 + 2] = static_cast<unsigned char>(p);
        rgba[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
    }
    return stbi_write_png(path.c_str(), bitmap.width, bitmap.height, 4, rgba.data(), bitmap.width * 4) != 0;
}

const Bitmap* PictureCache::Load(const std::string& file) {
    auto& cache = Cache();
    // A remembered failure also ends here and returns null, without reading the file again.
    if (auto it = cache.find(file); it != cache.end()) return it->second.get();
    std::unique_ptr<Bitmap> picture;
    std::string bytes;
    auto decoded = std::make_unique<Bitmap>();
    if (const auto read = Resources::ReadContent(Resources::ContentRoot() + "/" + file, bytes);
        read != ContentRead::Read) {
        // Other failed reads log nothing here but are remembered as null just the same.
        if (read == ContentRead::Missing) Log::Warning("Picture " + file + " is missing");
    } else if (int w = 0, h = 0, n = 0;
               stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                     static_cast<int>(std::min<std::size_t>(bytes.size(), INT_MAX)), &w, &h,
                                     &n) &&
               (w > MaxSide || h > MaxSide)) {
        // Only the header has been parsed at this point, so no pixel memory was spent. A header
        // that cannot be parsed skips this branch and is left to DecodePicture to reject.
        Log::Warning("Picture " + file + " is " + std::to_string(w) + " x " + std::to_string(h) +
                     ", larger than the loader's limit of " + std::to_string(MaxSide) + " x " +
                     std::to_string(MaxSide) + "; it is not decoded");
    } else if (!DecodePicture(bytes, *decoded))
        Log::Warning("Picture " + file + " cannot be decoded");
    else
        picture = std::move(decoded);
    // A failed file is remembered too, so it warns once and not every frame.
    return (cache[file] = std::move(picture)).get();
}

const Bitmap* PictureCache::Of(const Sprite* sprite) {
    if (!sprite || sprite->file.empty()) return nullptr;
    return Load(sprite->file);
}

// Pointers from Load and Of dangle after this for the current context. Failed files are forgotten
// too, so the next Load tries them again.
void PictureCache::Clear() {
    // The slices are keyed by the pictures' addresses, which a new picture may take again.
    NineSlice::Clear();
    Cache().clear();
}

} // namespace Engine
