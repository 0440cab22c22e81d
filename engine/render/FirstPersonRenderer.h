#pragma once
// Draws a first-person view in software: floor and ceiling shaded by distance, walls ray-cast
// column by column on the grid (textured, darker with distance and on one side), billboards
// sorted far to near and hidden behind nearer walls per column, then the weapon in hand, the
// crosshair and the red of a hit.
#include "engine/render/Bitmap.h"
#include "engine/render/FirstPersonView.h"
#include "engine/render/PartRunner.h"

#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {

class Painter;

class FirstPersonRenderer {
public:
    void Draw(const FirstPersonView& view, Bitmap& target);
    // Splits the drawing of each frame into `parts` bands of columns run by `runner`, which must
    // outlive its use here (the rays, walls, billboards and weapon of a band are drawn together;
    // each pixel belongs to one band, so the picture is the same however it is split). No runner
    // or one part: all of the frame on the calling thread.
    void SetPartRunner(PartRunner* runner, int parts);
    // Where `weapon` (a picture of the weapon in hand) lies at rest in a frame of `width` x
    // `height` pixels, origin at the top left: the screen's controls are laid out to leave it in
    // sight.
    static Rect HeldWeaponArea(float width, float height, const Bitmap& weapon);

private:
    // What the ray of one column met: the wall span on screen and where its picture is read.
    struct Column {
        const std::uint32_t* texels = nullptr; // one column of the wall's picture; nullptr: no wall
        int y0 = 0, y1 = 0;                    // rows of the wall, half-open
        std::int64_t v0 = 0, step = 0;         // picture row at y0 and per screen row, 16.16
        int lastRow = 0;
        std::uint32_t light = 256;
    };
    // The rays of the columns [begin, end).
    void CastColumns(const FirstPersonView& view, const Bitmap& target, int begin, int end);
    // Writes every pixel of the columns [begin, end) once: ceiling, wall or floor.
    void ComposeColumns(Bitmap& target, int begin, int end);

    struct Texture {
        int width = 0, height = 0;
        std::vector<std::uint32_t> columns; // column-major copy, so a wall column reads in order
    };
    const Texture& TextureOf(const Bitmap* picture);
    void Prepare(const FirstPersonView& view, const Bitmap& target);
    void ShadeRows(const FirstPersonView& view, const Bitmap& target);
    // Sorts the billboards far to near and finds their pictures, before any band draws them.
    void SortBillboards(const FirstPersonView& view);
    // The columns [begin, end) of what is drawn over the walls.
    void DrawBillboards(const FirstPersonView& view, Bitmap& target, int begin, int end) const;
    void DrawWeapon(const FirstPersonView& view, Bitmap& target, int begin, int end) const;
    // The hit marker round the crosshair and the mark toward the damage taken.
    void DrawMarks(const FirstPersonView& view, Painter& painter, float w, float h, float crosshair) const;
    // Everything of the columns [begin, end), which start on a 16-column strip: bands touch
    // nothing but their own columns and strips, so they may be drawn at the same time.
    void DrawBand(const FirstPersonView& view, Bitmap& target, int begin, int end);

    std::unordered_map<const Bitmap*, Texture> textures_;
    Texture blank_;
    std::vector<float> depth_; // per column: the distance to the wall drawn there
    std::vector<Column> columns_;
    // The strip of 16 columns (kStripColumns) that column `x` lies in, and the first column of
    // strip `strip` in a frame `width` pixels wide.
    static constexpr int kStripColumns = 16;
    int StripOf(int x) const { return (x + stripOffset_) / kStripColumns; }
    int StripBegin(int strip, int width) const;
    int stripOffset_ = 0; // columns of the first strip that lie before it, in the row's first line
    std::vector<std::pair<int, int>> stripWalls_; // per strip: the rows some wall covers
    const Texture* blankTexture_ = nullptr;       // for a wall kind without a picture
    std::vector<std::uint32_t> rowColours_;       // per row: the ceiling's or the floor's colour there
    std::vector<const Texture*> wallTextures_;
    std::vector<std::size_t> order_;
    std::vector<float> billboardDepths_; // kept, like the lists above, so a frame allocates nothing
    std::vector<const Texture*> billboardTextures_;
    PartRunner* runner_ = nullptr;
    int parts_ = 1;
    float focal_ = 1, tanHalf_ = 1;
    Vector2 forward_, right_;
};

} // namespace Engine
