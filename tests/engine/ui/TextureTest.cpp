/*
 * Checks the pixel order of a Texture, its mark for changes not yet applied, and which sizes and
 * pixel counts it accepts.
 */
#include "engine/ui/Texture.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Engine::Color;
using Engine::Texture;

TEST(Texture, PixelsRunRowByRowFromTheBottomRow) {
    Texture texture(2, 2);
    texture.SetPixel(1, 0, Color{1, 0, 0, 1});
    texture.SetPixel(0, 1, Color{0, 1, 0, 1});
    // The index is y * width + x, so (1, 0) is 1 and (0, 1) is 2.
    EXPECT_EQ(texture.Pixels()[1], (Color{1, 0, 0, 1}));
    EXPECT_EQ(texture.Pixels()[2], (Color{0, 1, 0, 1}));
    EXPECT_EQ(texture.GetPixel(-5, 9), (Color{0, 1, 0, 1})); // clamped to the corner
    EXPECT_TRUE(texture.HasUnappliedChanges());
    texture.Apply();
    EXPECT_FALSE(texture.HasUnappliedChanges());
}

TEST(Texture, RefusesColourCountsAndSizesThatDoNotFit) {
    TestSupport::WorldFixture fx;
    Texture texture(2, 3);
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(5)));
    EXPECT_TRUE(texture.SetPixels(std::vector<Color>(6, Color{1, 1, 1, 1})));
    EXPECT_FALSE(texture.Resize(0, 4));
    EXPECT_FALSE(texture.Resize(2, 2, Engine::PixelBuffer(3)));
    // Both refused calls left the 2 x 3 size alone.
    EXPECT_EQ(texture.width() * texture.height(), 6);
    EXPECT_TRUE(texture.Resize(4, 1));
    // A successful resize without pixels starts fully transparent; the white set above is gone.
    EXPECT_EQ(texture.GetPixels(), std::vector<Color>(4, (Color{0, 0, 0, 0})));
    const Texture tiny(-3, 0);
    // Sizes below one are raised to one.
    EXPECT_EQ(tiny.width(), 1);
    EXPECT_EQ(tiny.height(), 1);
}
