/*
 * Checks fills, picture draws, clips, maps and the pending clear, down to single pixels. The
 * larger tests take Engine::Blend, which blends one pixel, as the reference and demand exactly its
 * result from whole rows, whichever path the painter takes for them. They repeat the painter's
 * order of work: sample the texel at the pixel's centre, tint it in integer steps, then blend it
 * over the frame. Pixels written directly into a picture that was already drawn have to be
 * followed by Changed().
 */
#include "engine/render/Painter.h"

#include <gtest/gtest.h>

using Engine::Affine2;
using Engine::Bitmap;
using Engine::Color;
using Engine::PackPixel;
using Engine::Painter;
using Engine::Rect;

namespace {
constexpr std::uint32_t kBlack = PackPixel(0, 0, 0);
constexpr std::uint32_t kRed = PackPixel(255, 0, 0);
} // namespace

TEST(Painter, FillCoversExactlyThePixelsWhoseCentresAreInside) {
    Bitmap frame(10, 10, kBlack);
    Painter painter(frame);
    painter.Fill(Affine2{}, Rect{2, 3, 4, 2}, Color{1, 0, 0, 1});
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Centres lie at x + 0.5 and y + 0.5. The rectangle spans 2 to 6 across and 3 to 5
            // down, so it takes columns 2 to 5 and rows 3 and 4.
            const bool inside = x >= 2 && x < 6 && y >= 3 && y < 5;
            EXPECT_EQ(frame.At(x, y), inside ? kRed : kBlack) << x << "," << y;
        }
}

TEST(Painter, HalfTransparentFillBlendsAndTheClipLimitsIt) {
    Bitmap frame(4, 1, PackPixel(0, 0, 200));
    Painter painter(frame);
    painter.SetClip({0, 0, 2, 1});
    painter.Fill(Affine2{}, Rect{0, 0, 4, 1}, Color{1, 1, 1, 0.5f});
    const Color mixed = Engine::UnpackPixel(frame.At(0, 0));
    // The old red is 0, so half of white gives 0.5. Blue goes halfway from 200 / 255 to 1, about
    // 0.89. The tolerance takes up the rounding to 8 bits.
    EXPECT_NEAR(mixed.r, 0.5f, 0.01f);
    EXPECT_NEAR(mixed.b, (200 / 255.0f + 1) / 2, 0.01f);
    EXPECT_EQ(frame.At(3, 0), PackPixel(0, 0, 200)) << "outside the clip";
}

TEST(Painter, PicturesStretchTintAndKeepTheirTopRowUpOnAFlippedMap) {
    Bitmap picture(1, 2);
    picture.pixels = {PackPixel(255, 255, 255), PackPixel(0, 255, 0)}; // white top, green bottom
    Bitmap frame(2, 4, kBlack);
    Painter painter(frame);
    // The canvas's map: y upwards, origin at the bottom left.
    const Affine2 flip{1, 0, 0, -1, 0, 4};
    // The map sends y to 4 - y, so the rectangle's edge at y = 4 lands on the frame's top row, and
    // the picture's first row has to go there. Each picture row covers two frame rows.
    painter.Draw(flip, Rect{0, 0, 2, 4}, picture, Color{1, 0, 0, 1});
    EXPECT_EQ(frame.At(0, 0), kRed) << "the white top row tinted red shows at the top";
    EXPECT_EQ(frame.At(1, 3), kBlack) << "the green bottom row has no red";
}

TEST(Painter, RotatedFillTurnsAboutTheGivenPoint) {
    Bitmap frame(20, 20, kBlack);
    Painter painter(frame);
    // A thin horizontal bar through (10, 10), turned a quarter: it becomes vertical.
    const Affine2 turn = Affine2::Translate(10, 10) * Affine2::Rotate(90) * Affine2::Translate(-10, -10);
    // The product applies from right to left: move (10, 10) to the origin, turn, move back.
    // Unturned, the bar would cover columns 2 to 17 of rows 9 and 10; turned, it covers rows 2 to
    // 17 of columns 9 and 10. So (10, 3) is red, and (3, 10), which only the unturned bar would
    // cover, stays black.
    painter.Fill(turn, Rect{2, 9, 16, 2}, Color{1, 0, 0, 1});
    EXPECT_EQ(frame.At(10, 3), kRed);
    EXPECT_EQ(frame.At(3, 10), kBlack);
}

TEST(Affine2, InverseUndoesTheMapAndADegenerateMapDrawsNothing) {
    const Affine2 m = Affine2::Translate(3, -2) * Affine2::Rotate(30) * Affine2::Scale(2, 0.5f);
    // The map scales, then turns, then moves, so its inverse has to undo these steps in the
    // opposite order to give the point back.
    const Engine::Vector2 p = m.Inverse().Apply(m.Apply({1.5f, 4}));
    EXPECT_NEAR(p.x, 1.5f, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    Bitmap frame(4, 4, kBlack);
    Painter painter(frame);
    // Scaling by zero squeezes the rectangle into a point and has no inverse; the frame must stay
    // as it was.
    painter.Fill(Affine2::Scale(0, 0), Rect{0, 0, 4, 4}, Color{1, 0, 0, 1});
    EXPECT_EQ(frame.At(0, 0), kBlack);
}

// Rows wholly opaque, wholly clear and mixed take different paths; each pixel must still be the
// picture's texel blended over what was there, tinted or not, as a half-transparent fill is too.
TEST(Painter, EveryKindOfPictureRowAndFillBlendsLikeOnePixel) {
    Bitmap picture(3, 3);
    // The clear texels still carry colours, so a path that let them through would change the
    // frame.
    picture.pixels = {PackPixel(10, 20, 30),     PackPixel(40, 50, 60),       PackPixel(70, 80, 90),
                      PackPixel(1, 2, 3, 0),     PackPixel(4, 5, 6, 0),       PackPixel(7, 8, 9, 0),
                      PackPixel(200, 100, 0, 0), PackPixel(0, 200, 100, 128), PackPixel(100, 0, 200, 255)};
    // The frame's own alpha varies as well, from 100 to 180, so blending over a see-through target
    // is covered too.
    const auto background = [](int x, int y) {
        return PackPixel(static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 20), 90,
                         static_cast<std::uint8_t>(100 + x * 10));
    };
    for (const Color tint : {Color{1, 1, 1, 1}, Color{0.5f, 1, 0.25f, 0.75f}}) {
        Bitmap frame(9, 9);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                frame.pixels[static_cast<std::size_t>(y * 9 + x)] = background(x, y);
        Painter painter(frame);
        painter.Draw(Affine2{}, Rect{0, 0, 9, 9}, picture, tint); // each texel 3 x 3 pixels
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                const std::uint32_t texel = picture.At(x / 3, y / 3);
                // Tinting in fixed point: the factor becomes a whole number up to 256, and the
                // product is shifted down by 8. A channel of 200 at 0.75 gives 200 * 192 >> 8 =
                // 150, and a factor of 1 leaves the channel unchanged.
                const auto scale = [&](std::uint32_t channel, float by) {
                    return static_cast<std::uint32_t>(channel * static_cast<std::uint32_t>(by * 256) >> 8);
                };
                // A packed pixel holds alpha, red, green and blue from the top byte down; each is
                // scaled alone, so none spills into its neighbour.
                const std::uint32_t tinted =
                    scale(texel >> 24, tint.a) << 24 | scale(texel >> 16 & 255, tint.r) << 16 |
                    scale(texel >> 8 & 255, tint.g) << 8 | scale(texel & 255, tint.b);
                EXPECT_EQ(frame.At(x, y), Engine::Blend(background(x, y), tinted)) << x << "," << y;
            }
        // The fill blends over what the draw left, so that state is kept as the base of the
        // expected result.
        const Bitmap before = frame;
        painter.Fill(Affine2{}, Rect{0, 0, 9, 9}, Color{1, 0.5f, 0, 0.4f});
        const std::uint32_t fill = Engine::PackColor(Color{1, 0.5f, 0, 0.4f});
        for (std::size_t i = 0; i < frame.pixels.size(); ++i)
            EXPECT_EQ(frame.pixels[i], Engine::Blend(before.pixels[i], fill)) << "filled pixel " << i;
    }
}

namespace {
// A picture whose rows mix long and short stretches of clear, opaque and half-transparent texels,
// as texts, outlines and the HUD's pictures have.
Bitmap MixedRuns(int width, int height) {
    Bitmap picture(width, height);
    // A fixed start makes the picture the same in every run, so a failure can be repeated. The
    // multiplication below may overflow, which for unsigned numbers wraps in a defined way.
    unsigned seed = 7;
    for (int y = 0; y < height; ++y) {
        int x = 0;
        while (x < width) {
            seed = seed * 1103515245u + 12345u;
            // Stretches are 1 to 13 texels long; the last one of a row is cut at the row's end by
            // the loop below.
            const int length = 1 + static_cast<int>(seed >> 16) % 13;
            // The third choice is 1 to 254, so it never falls together with clear or opaque.
            const std::uint8_t alphas[3] = {0, 255, static_cast<std::uint8_t>(1 + (seed >> 8) % 254)};
            const std::uint8_t a = alphas[(seed >> 24) % 3];
            // In a half-transparent stretch the texels at even i get half the alpha, so equal
            // alphas do not run on: for 200 they go 100, 200, 100.
            for (int i = 0; i < length && x < width; ++i, ++x)
                picture.pixels[static_cast<std::size_t>(y * width + x)] =
                    PackPixel(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 31),
                              static_cast<std::uint8_t>(seed), a == 0 || a == 255 || i % 2 ? a : a / 2);
        }
    }
    return picture;
}
} // namespace

TEST(Painter, PicturesWithRunsOfEveryKindBlendLikeOnePixelAtTheirSizeAndScaled) {
    const Bitmap picture = MixedRuns(61, 6);
    struct Case {
        const char* name;
        Rect rect;
        int clipLeft;
    };
    // Between them the cases copy texels one to one, cut the row's start, repeat each texel and
    // skip some. In the clipped case the rectangle begins at -5 and the clip at 9, so the first
    // texel to show is column 14.
    const Case cases[] = {{"at its size", {3, 1, 61, 6}, 0},
                          {"at its size, clipped", {-5, 1, 61, 6}, 9},
                          {"twice as wide", {0, 0, 122, 12}, 0},
                          {"narrower", {2, 0, 40, 6}, 0}};
    for (const Case& c : cases)
        for (const Color tint : {Color{1, 1, 1, 1}, Color{0.5f, 1, 0.25f, 0.75f}}) {
            const auto background = [](int x, int y) {
                return PackPixel(static_cast<std::uint8_t>(x * 3), static_cast<std::uint8_t>(y * 20), 90,
                                 static_cast<std::uint8_t>(60 + x));
            };
            Bitmap frame(130, 14);
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x)
                    frame.pixels[static_cast<std::size_t>(y * frame.width + x)] = background(x, y);
            Painter painter(frame);
            painter.SetClip({c.clipLeft, 0, frame.width, frame.height});
            painter.Draw(Affine2{}, c.rect, picture, tint);
            // Texels per pixel: 61 / 122 = 0.5 at twice the width, and 61 / 40 = 1.525 in the
            // narrower case.
            const float su = static_cast<float>(picture.width) / c.rect.width;
            const float sv = static_cast<float>(picture.height) / c.rect.height;
            const auto scale = [](std::uint32_t channel, float by) {
                return static_cast<std::uint32_t>(channel * static_cast<std::uint32_t>(by * 256) >> 8);
            };
            for (int y = 0; y < frame.height; ++y)
                for (int x = 0; x < frame.width; ++x) {
                    // The pixel's centre measured from the rectangle's corner: with the rectangle
                    // at 3, pixel 3 gives 0.5, which falls in the first texel.
                    const float lx = static_cast<float>(x) + 0.5f - c.rect.x;
                    const float ly = static_cast<float>(y) + 0.5f - c.rect.y;
                    std::uint32_t expected = background(x, y);
                    if (x >= c.clipLeft && lx >= 0 && ly >= 0 && lx < c.rect.width && ly < c.rect.height) {
                        // Rounding in the product could reach the picture's width or height at the
                        // far edge, so the index is held to the last column and row.
                        const std::uint32_t texel =
                            picture.At(std::min(picture.width - 1, static_cast<int>(lx * su)),
                                       std::min(picture.height - 1, static_cast<int>(ly * sv)));
                        const std::uint32_t tinted =
                            scale(texel >> 24, tint.a) << 24 | scale(texel >> 16 & 255, tint.r) << 16 |
                            scale(texel >> 8 & 255, tint.g) << 8 | scale(texel & 255, tint.b);
                        expected = Engine::Blend(expected, tinted);
                    }
                    ASSERT_EQ(frame.At(x, y), expected) << c.name << " at " << x << "," << y;
                }
        }
}

TEST(Painter, APictureChangedAfterItWasDrawnIsDrawnAsItIsNow) {
    // The painter keeps prepared forms of the pictures it draws; a picture changed in place, or
    // another picture given the same place, must not be drawn from the old form.
    Bitmap picture(2, 1, kRed);
    Bitmap frame(2, 1, kBlack);
    Painter painter(frame);
    painter.Draw(Affine2{}, Rect{0, 0, 2, 1}, picture, Color{1, 1, 1, 1});
    ASSERT_EQ(frame.At(0, 0), kRed);
    picture.pixels[0] = PackPixel(0, 255, 0);
    // Needed because the write above went straight into the pixels; the draw that follows must not
    // use the form prepared for red.
    picture.Changed();
    painter.Draw(Affine2{}, Rect{0, 0, 2, 1}, picture, Color{1, 1, 1, 1});
    EXPECT_EQ(frame.At(0, 0), PackPixel(0, 255, 0)) << "changed in place";
    // Assigning another bitmap takes no call to Changed(), although the object keeps its address
    // and the size is the same.
    picture = Bitmap(2, 1, PackPixel(0, 0, 255));
    painter.Draw(Affine2{}, Rect{0, 0, 2, 1}, picture, Color{1, 1, 1, 1});
    EXPECT_EQ(frame.At(1, 0), PackPixel(0, 0, 255)) << "another picture in its place";
}

TEST(Painter, BlendedRowsMatchOnePixelsBlendForEveryAlphaOverEveryAlpha) {
    // Row y of the frame holds alpha y under every picture alpha x, with colours that vary on
    // both sides, so the vector blend is checked against the one-pixel blend for all pairs.
    Bitmap picture(256, 256);
    Bitmap frame(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const auto i = static_cast<std::size_t>(y * 256 + x);
            picture.pixels[i] =
                PackPixel(static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(255 - x),
                          static_cast<std::uint8_t>(y * 3), static_cast<std::uint8_t>(x));
            frame.pixels[i] = PackPixel(static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x * 5),
                                        static_cast<std::uint8_t>(255 - y), static_cast<std::uint8_t>(y));
        }
    const Bitmap before = frame;
    Painter painter(frame);
    // The sizes match and the tint is white, so texel i lands unchanged on pixel i and only the
    // blend itself is compared.
    painter.Draw(Affine2{}, Rect{0, 0, 256, 256}, picture, Color{1, 1, 1, 1});
    for (std::size_t i = 0; i < frame.pixels.size(); ++i)
        ASSERT_EQ(frame.pixels[i], Engine::Blend(before.pixels[i], picture.pixels[i])) << "pixel " << i;
}

TEST(Painter, APendingClearShowsWhereverTheFirstPictureDoesNotHideAllOfTheTarget) {
    // The clear is left out only under an opaque picture over every pixel; each case must show
    // what filling first and then drawing shows.
    Bitmap opaque(4, 3, PackPixel(10, 200, 30));
    Bitmap holed = opaque;
    // Texel 5 is column 1 of row 1, away from the picture's edges. One clear texel is enough to
    // make the clear visible.
    holed.pixels[5] = PackPixel(0, 0, 0, 0);
    struct Case {
        const char* name;
        const Bitmap* picture; // nullptr: nothing drawn
        Rect rect;
        Color tint;
        Engine::PixelRect clip;
    };
    constexpr Engine::PixelRect kWhole{0, 0, 8, 6};
    const Case cases[] = {
        {"opaque over all of it", &opaque, {0, 0, 8, 6}, {1, 1, 1, 1}, kWhole},
        {"opaque, one column short", &opaque, {0, 0, 7, 6}, {1, 1, 1, 1}, kWhole},
        {"a clear texel in it", &holed, {0, 0, 8, 6}, {1, 1, 1, 1}, kWhole},
        {"faded by its tint", &opaque, {0, 0, 8, 6}, {1, 1, 1, 0.5f}, kWhole},
        {"clipped", &opaque, {0, 0, 8, 6}, {1, 1, 1, 1}, {0, 0, 8, 5}},
        {"nothing drawn", nullptr, {}, {}, kWhole},
    };
    // The stale colour is in neither picture, so any of it that shines through means the clear was
    // left out where it was needed.
    constexpr std::uint32_t kClear = PackPixel(16, 18, 24), kStale = PackPixel(255, 0, 255);
    for (const Case& c : cases) {
        // The expected frame starts out filled with the clear colour; the tested one starts stale
        // and has to get there through Clear.
        Bitmap expected(8, 6, kClear), frame(8, 6, kStale);
        {
            Painter painter(expected);
            painter.SetClip(c.clip);
            if (c.picture) painter.Draw(Affine2{}, c.rect, *c.picture, c.tint);
        }
        {
            // The pixels are compared only after this block, when the painter is gone. With
            // nothing drawn, no picture triggers the clear, so it has to be carried out by then.
            Painter painter(frame);
            painter.Clear(kClear);
            // Set after the clear, so it limits the picture but not the clear: in the clipped case
            // row 5 lies outside the clip and must still show the clear colour.
            painter.SetClip(c.clip);
            if (c.picture) painter.Draw(Affine2{}, c.rect, *c.picture, c.tint);
        }
        EXPECT_EQ(frame.pixels, expected.pixels) << c.name;
    }
}
