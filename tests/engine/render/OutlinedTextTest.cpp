/*
 * Checks that a text and its outline, composed into one picture and blended once, look like nine
 * separate draws, and that the composed picture is kept for reuse. Painter::SampleAxis first works
 * out a placement for each of the nine copies. OutlinedText::Of takes these placements with the
 * two colours and returns the composed picture, and sets the left and top where it belongs. That
 * place is already in frame pixels, so the result is drawn with an identity map whatever map the
 * text had.
 */
#include "engine/render/OutlinedText.h"

#include "engine/render/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using Engine::Affine2;
using Engine::Bitmap;
using Engine::Color;
using Engine::OutlinedText;
using Engine::PackPixel;
using Engine::Painter;
using Engine::Rect;

namespace {

// Offsets of the eight outline copies, to be multiplied by the outline's width. The diagonals use
// 0.7 because their length is then about 0.99, which makes the outline nearly as wide there as
// along the axes.
constexpr float kDirections[8][2] = {{1, 0},       {-1, 0},       {0, 1},        {0, -1},
                                     {0.7f, 0.7f}, {-0.7f, 0.7f}, {0.7f, -0.7f}, {-0.7f, -0.7f}};

// A text's picture: white, with opaque strokes, soft edges and clear gaps.
Bitmap Glyphs() {
    Bitmap glyphs(23, 9);
    for (int y = 0; y < glyphs.height; ++y)
        for (int x = 0; x < glyphs.width; ++x) {
            // Of every seven columns the first three are solid in rows 2 to 6, like strokes.
            // Elsewhere a fixed pattern mixes clear and partly covered texels: at x = 3, y = 0,
            // 111 % 5 is 1, so the texel is not clear and its alpha is 159.
            const int a = (x % 7 < 3 && y > 1 && y < 7) ? 255
                          : (x * 37 + y * 11) % 5 == 0  ? 0
                                                        : (x * 53 + y * 29) % 256;
            glyphs.pixels[static_cast<std::size_t>(y * glyphs.width + x)] =
                PackPixel(255, 255, 255, static_cast<std::uint8_t>(a));
        }
    return glyphs;
}

Bitmap Background() {
    Bitmap frame(40, 24);
    // Each channel steps by its own amount and wraps at 256, so neighbouring pixels differ and a
    // result that is one pixel off shows.
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        frame.pixels[i] = PackPixel(static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13),
                                    static_cast<std::uint8_t>(i * 3));
    return frame;
}

} // namespace

// The outline and the text composed once and blended once give what the nine blends one after the
// other give, within two levels of 255, at whole and half pixel places and on a flipped map (the
// canvas's), where a picture's rows are sampled unevenly.
TEST(OutlinedText, ComposedOnceBlendsLikeTheNineDrawsOneAfterTheOther) {
    struct Case {
        Affine2 map;
        float x, y, width;
        Color outline;
    };
    const Color text{1, 0.8f, 0.2f, 1};
    const Bitmap glyphs = Glyphs();
    // The cases are whole pixel places, a flipped map at half a pixel with a see-through outline,
    // and half places with a width of 1.6, where the outline's offsets are not whole pixels
    // either.
    for (const Case& c : {Case{Affine2{}, 5, 6, 2, Color{0, 0, 0, 1}},
                          Case{Affine2{1, 0, 0, -1, 0, 24}, 5, 6.5f, 2, Color{0.1f, 0.1f, 0.3f, 0.6f}},
                          Case{Affine2{}, 4.5f, 5.5f, 1.6f, Color{0.2f, 0, 0, 0.9f}}}) {
        const Rect at{c.x, c.y, static_cast<float>(glyphs.width), static_cast<float>(glyphs.height)};
        Bitmap oneByOne = Background();
        {
            Painter painter(oneByOne);
            // The outline goes first and the text last, as each draw blends over the ones before
            // it.
            for (const auto& dir : kDirections)
                painter.Draw(c.map,
                             Rect{at.x + dir[0] * c.width, at.y + dir[1] * c.width, at.width, at.height},
                             glyphs, c.outline);
            painter.Draw(c.map, at, glyphs, text);
        }
        Bitmap atOnce = Background();
        {
            Painter painter(atOnce);
            OutlinedText::Placements placements;
            // Slot 8 is the text itself; slots 0 to 7 are the outline copies in the order of
            // kDirections.
            ASSERT_TRUE(painter.SampleAxis(c.map, at, glyphs, placements[8]));
            for (std::size_t k = 0; k < 8; ++k)
                ASSERT_TRUE(painter.SampleAxis(c.map,
                                               Rect{at.x + kDirections[k][0] * c.width,
                                                    at.y + kDirections[k][1] * c.width, at.width, at.height},
                                               glyphs, placements[k]));
            int left = 0, top = 0;
            const Bitmap& composed = OutlinedText::Of(glyphs, placements, text, c.outline, left, top);
            painter.Draw(Affine2{},
                         Rect{static_cast<float>(left), static_cast<float>(top),
                              static_cast<float>(composed.width), static_cast<float>(composed.height)},
                         composed, Color{1, 1, 1, 1});
        }
        int worst = 0;
        for (std::size_t i = 0; i < atOnce.pixels.size(); ++i)
            for (int shift : {0, 8, 16, 24}) {
                // The shift binds tighter than the mask, so this takes one 8-bit channel at a
                // time. Comparing whole pixels would let a small difference in a high channel look
                // huge.
                const int a = static_cast<int>(oneByOne.pixels[i] >> shift & 255),
                          b = static_cast<int>(atOnce.pixels[i] >> shift & 255);
                worst = std::max(worst, std::abs(a - b));
            }
        EXPECT_LE(worst, 2) << c.x << "," << c.y << ": nine roundings against one";
    }
}

// A text moved by whole pixels finds its composed picture again; another colour or a changed
// picture does not.
TEST(OutlinedText, IsKeptForAPlaceMovedByWholePixelsOnly) {
    Bitmap glyphs = Glyphs();
    const Bitmap frame(64, 64);
    // Placements for a text of the size Glyphs() makes, with an outline two pixels wide. The ninth
    // copy, k = 8, gets no offset because it is the text.
    const auto place = [&](float x, float y) {
        OutlinedText::Placements placements;
        Painter painter(const_cast<Bitmap&>(frame));
        for (std::size_t k = 0; k < 9; ++k) {
            const float dx = k < 8 ? kDirections[k][0] * 2 : 0, dy = k < 8 ? kDirections[k][1] * 2 : 0;
            painter.SampleAxis(Affine2{}, Rect{x + dx, y + dy, 23, 9}, glyphs, placements[k]);
        }
        return placements;
    };
    const Color white{1, 1, 1, 1}, black{0, 0, 0, 1};
    int left = 0, top = 0;
    const Bitmap* first = &OutlinedText::Of(glyphs, place(10, 10), white, black, left, top);
    // Equal addresses mean that the kept picture was used again. The move is (3, 10), so each copy
    // falls on the pixels in the same way as before.
    EXPECT_EQ(&OutlinedText::Of(glyphs, place(13, 20), white, black, left, top), first);
    // The place follows the new position although the picture is the old one: 13 - 2 = 11.
    EXPECT_EQ(left, 11) << "the outline reaches two pixels left of the text";
    EXPECT_NE(&OutlinedText::Of(glyphs, place(13, 20), Color{1, 0, 0, 1}, black, left, top), first);
    glyphs.pixels[0] = 0;
    // The bitmap has the same address and size as before, so the direct write to its pixels has to
    // be announced.
    glyphs.Changed();
    EXPECT_NE(&OutlinedText::Of(glyphs, place(10, 10), white, black, left, top), first);
    OutlinedText::Clear();
}
