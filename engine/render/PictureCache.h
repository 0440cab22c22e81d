#pragma once
// Picture files of the content folder, decoded once and kept for the process.
#include "engine/render/Bitmap.h"

#include <string>

namespace Engine {

class Sprite;

class PictureCache {
public:
    // The widest and tallest content picture decoded. A small file can hold a huge picture (a
    // 1 MB PNG of 16384 x 16384 decodes to a gigabyte); the shipped pictures are at most
    // 512 x 512, so this leaves room for sharper ones.
    static constexpr int MaxSide = 2048;
    // The decoded picture of a content file ("UI/Padlock.png"); nullptr (and one warning) when it
    // is missing, larger than MaxSide either way (checked before decoding) or cannot be decoded.
    static const Bitmap* Load(const std::string& file);
    // The picture a sprite names; nullptr for a sprite without a file.
    static const Bitmap* Of(const Sprite* sprite);
    static void Clear();
};

// Decodes PNG bytes (or any format the decoder knows); false on damaged data.
bool DecodePicture(const std::string& bytes, Bitmap& out);
// Writes the bitmap as a PNG file; false when the file cannot be written.
bool WritePng(const Bitmap& bitmap, const std::string& path);

} // namespace Engine
