#pragma once
// Resizes a texture in place, by nearest-pixel or bilinear sampling, with the destination rows
// split over the processor's cores. Every call keeps its working state to itself, so scalings on
// several threads at once do not disturb each other; the caller sleeps until the slices are done.
namespace Engine {
class Texture;
}

namespace Orsel {

class TextureScale {
public:
    // Destination rows [start, end) of one slice.
    struct ThreadData {
        int start = 0;
        int end = 0;
    };

    static void Point(Engine::Texture& tex, int newWidth, int newHeight);
    static void Bilinear(Engine::Texture& tex, int newWidth, int newHeight);
    // The same on at most `maxThreads` threads (the calling one included; 0 means the cores).
    static void Point(Engine::Texture& tex, int newWidth, int newHeight, unsigned maxThreads);
    static void Bilinear(Engine::Texture& tex, int newWidth, int newHeight, unsigned maxThreads);

    // How many slices a scaling to `newHeight` rows uses: one per core, at most one per row.
    static unsigned SliceCount(int newHeight, unsigned maxThreads = 0);

    TextureScale() = delete;
};

} // namespace Orsel
