/*
 * Checks the in-place rescaling of textures, both by blending neighbouring pixels and by picking a
 * single one. Gradient makes a source whose colours hold their own coordinates, so expected values
 * follow from the size ratio alone. Further tests compare whole images: one slice against several,
 * and scalings run alone against two running at once.
 */
#include "framework/core/TextureScale.h"

#include "engine/core/UsableCpus.h"
#include "engine/ui/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>

using Engine::Color;
using Engine::Texture;
using Orsel::TextureScale;

namespace {

// A texture whose pixel (x, y) holds (x, y, x + y, 1), so that samples say where they came from.
std::unique_ptr<Texture> Gradient(int width, int height) {
    auto texture = std::make_unique<Texture>(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            texture->SetPixel(
                x, y, Color{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + y), 1});
    return texture;
}

TEST(TextureScale, BilinearStepsBySourceSizeMinusOneOverTheNewSize) {
    auto textureOwner = Gradient(3, 2);
    Texture& texture = *textureOwner;
    TextureScale::Bilinear(texture, 5, 4);
    ASSERT_EQ(texture.width(), 5);
    ASSERT_EQ(texture.height(), 4);
    // The scaling applies its own changes; the caller doesn't have to.
    EXPECT_FALSE(texture.HasUnappliedChanges());
    // ratioX = 2 / 5, ratioY = 1 / 4
    EXPECT_FLOAT_EQ(texture.GetPixel(0, 0).r, 0);
    EXPECT_FLOAT_EQ(texture.GetPixel(1, 0).r, 0.4f);
    // Column 4 samples x = 4 * 2 / 5 = 1.6, so the last new column stops short of the source's
    // last one, 2.
    EXPECT_FLOAT_EQ(texture.GetPixel(4, 0).r, 1.6f);
    EXPECT_FLOAT_EQ(texture.GetPixel(0, 2).g, 0.5f);
    // Blue holds x + y, so it checks both directions at once: 3 * 0.4 = 1.2 and 3 * 0.25 = 0.75.
    EXPECT_FLOAT_EQ(texture.GetPixel(3, 3).b, 1.2f + 0.75f);
}

TEST(TextureScale, PointSamplesTheNearestLowerPixel) {
    auto textureOwner = Gradient(4, 4);
    Texture& texture = *textureOwner;
    TextureScale::Point(texture, 2, 8);
    EXPECT_EQ(texture.GetPixel(1, 0), (Color{2, 0, 2, 1}));
    // Point uses the full size ratio: row 7 maps to 7 * 4 / 8 = 3.5 and is cut down to 3.
    EXPECT_EQ(texture.GetPixel(0, 7), (Color{0, 3, 3, 1}));
    EXPECT_EQ(texture.GetPixel(1, 5), (Color{2, 2, 4, 1}));
}

TEST(TextureScale, ASourceOnePixelAcrossStretchesWithoutReadingPastIt) {
    // With one pixel across, the ratio is (1 - 1) / 4 = 0, so each sample sits at 0 and has no
    // neighbour to blend with.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 3}, std::pair{3, 1}}) {
        auto textureOwner = Gradient(w, h);
        Texture& texture = *textureOwner;
        TextureScale::Bilinear(texture, 4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const Color c = texture.GetPixel(x, y);
                EXPECT_TRUE(c.r >= 0 && c.r <= static_cast<float>(w - 1) && c.g >= 0 &&
                            c.g <= static_cast<float>(h - 1) && c.a == 1)
                    << w << "x" << h << " at " << x << "," << y;
            }
    }
}

TEST(TextureScale, FewerRowsThanCoresUseOneSlicePerRow) {
    EXPECT_EQ(TextureScale::SliceCount(1), 1u);
    // Never more slices than the CPUs the process may use, however many are asked for.
    const unsigned usable = Engine::UsableCpuCount();
    EXPECT_EQ(TextureScale::SliceCount(2, 8), std::min(2u, usable));
    // Here the request for 3 is the limit, not the 100 rows, unless fewer CPUs are usable.
    EXPECT_EQ(TextureScale::SliceCount(100, 3), std::min(3u, usable));
    EXPECT_LE(TextureScale::SliceCount(1000), Engine::UsableCpuCount());
}

TEST(TextureScale, TheSameResultOnOneThreadAndOnMany) {
    auto oneOwner = Gradient(37, 23), manyOwner = Gradient(37, 23);
    Texture &one = *oneOwner, &many = *manyOwner;
    // 67 rows don't divide evenly by 7, so an error where slices meet would show as a difference.
    TextureScale::Bilinear(one, 101, 67, 1);
    TextureScale::Bilinear(many, 101, 67, 7);
    EXPECT_EQ(one.Pixels(), many.Pixels());
}

TEST(TextureScale, AnUnusableSizeLeavesTheTextureAsItWas) {
    auto textureOwner = Gradient(3, 3);
    Texture& texture = *textureOwner;
    const auto before = texture.GetPixels();
    // A zero or negative size is ignored without an exception, and the pixels are kept too.
    TextureScale::Bilinear(texture, 0, 5);
    TextureScale::Point(texture, 4, -1);
    EXPECT_EQ(texture.width(), 3);
    EXPECT_EQ(texture.GetPixels(), before);
}

// Each call keeps its own state: scalings on two threads at once give what each gives alone.
TEST(TextureScale, TwoScalingsAtOnceDoNotDisturbEachOther) {
    auto expectedAOwner = Gradient(64, 48), expectedBOwner = Gradient(20, 90);
    Texture &expectedA = *expectedAOwner, &expectedB = *expectedBOwner;
    // The expected images are made one after the other, with no other scaling running.
    TextureScale::Bilinear(expectedA, 128, 40);
    TextureScale::Point(expectedB, 33, 200);
    // Interference would depend on timing, so the pair is run several times on fresh sources.
    for (int round = 0; round < 5; ++round) {
        auto aOwner = Gradient(64, 48), bOwner = Gradient(20, 90);
        Texture &a = *aOwner, &b = *bOwner;
        std::thread first([&] { TextureScale::Bilinear(a, 128, 40); });
        std::thread second([&] { TextureScale::Point(b, 33, 200); });
        first.join();
        second.join();
        EXPECT_EQ(a.Pixels(), expectedA.Pixels());
        EXPECT_EQ(b.Pixels(), expectedB.Pixels());
    }
}

} // namespace
