#include "engine/render/FirstPersonRenderer.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using Engine::Bitmap;
using Engine::Color;
using Engine::FirstPersonView;
using Engine::PackPixel;
using Engine::PartRunner;

namespace {

// A room of 9 x 9 cells of 2 m; the camera stands in cell (4, 1) looking along +z towards the far
// wall, whose inner face is 13 m away (cell z = 8 starts at 16 m, the eye stands at 3 m).
class FirstPersonRendererTest : public ::testing::Test {
protected:
    FirstPersonRendererTest() : wall(1, 1, PackPixel(200, 200, 200)), figure(1, 2, PackPixel(0, 0, 255)) {
        view.gridWidth = view.gridHeight = 9;
        view.cellSize = 2;
        view.cells.assign(81, 0);
        for (int i = 0; i < 9; ++i) {
            Set(i, 0), Set(i, 8), Set(0, i), Set(8, i);
        }
        view.wallPictures = {&wall};
        view.position = {9, 3};
        view.yaw = 0;
        view.ceiling = Color{0, 1, 0, 1};
        view.floor = Color{1, 0, 0, 1};
    }
    void Set(int x, int z) { view.cells[static_cast<std::size_t>(z * 9 + x)] = 1; }
    Bitmap Draw() {
        Bitmap frame(160, 90);
        renderer.Draw(view, frame);
        return frame;
    }
    static Color At(const Bitmap& b, int x, int y) { return Engine::UnpackPixel(b.At(x, y)); }

    Bitmap wall, figure;
    FirstPersonView view;
    Engine::FirstPersonRenderer renderer;
};

} // namespace

TEST_F(FirstPersonRendererTest, CeilingAboveFloorBelowAndTheWallAcrossTheHorizon) {
    const auto frame = Draw();
    EXPECT_GT(At(frame, 80, 0).g, 0.1f);
    EXPECT_EQ(At(frame, 80, 0).r, 0) << "ceiling at the top";
    EXPECT_GT(At(frame, 80, 89).r, 0.1f);
    EXPECT_EQ(At(frame, 80, 89).g, 0) << "floor at the bottom";
    const Color middle = At(frame, 80, 45);
    EXPECT_GT(middle.r, 0.05f);
    EXPECT_FLOAT_EQ(middle.r, middle.g) << "the grey wall at the horizon";
    EXPECT_FLOAT_EQ(middle.g, middle.b);
}

TEST_F(FirstPersonRendererTest, NearerWallsAreBrighterAndTallerThanFartherOnes) {
    const auto far = Draw();
    view.position = {9, 13}; // 3 m from the far wall instead of 13 m
    const auto near = Draw();
    EXPECT_GT(At(near, 80, 45).r, At(far, 80, 45).r);
    // The near wall reaches rows that the far wall leaves to the ceiling.
    EXPECT_EQ(At(far, 80, 20).r, 0);
    EXPECT_GT(At(near, 80, 20).r, 0.1f);
}

TEST_F(FirstPersonRendererTest, BillboardsShowInFrontOfWallsAndHideBehindThem) {
    Engine::Billboard b;
    b.picture = &figure;
    b.position = {9, 9};
    view.billboards = {b};
    const auto inFront = Draw();
    const Color seen = At(inFront, 80, 55);
    EXPECT_GT(seen.b, 0.1f);
    EXPECT_EQ(seen.r, 0) << "the blue figure covers the wall";
    view.cells[static_cast<std::size_t>(3 * 9 + 4)] = 1; // a wall cell between the camera and the figure
    const auto hidden = Draw();
    EXPECT_EQ(At(hidden, 80, 55).b, At(hidden, 80, 55).r) << "only grey wall where the figure was";
}

TEST_F(FirstPersonRendererTest, HitFlashWhitensABillboardAndBeingHurtReddensTheView) {
    Engine::Billboard b;
    b.picture = &figure;
    b.position = {9, 9};
    b.flash = 1;
    view.billboards = {b};
    view.hurt = 1;
    const auto frame = Draw();
    const Color flashed = At(frame, 80, 55);
    EXPECT_GT(flashed.r, 0.3f) << "washed towards white, then reddened";
    EXPECT_GT(At(frame, 80, 0).r, 0.3f) << "red over the ceiling too";
}

TEST_F(FirstPersonRendererTest, AnOpenMapEdgeAndAnEmptyGridStillDraw) {
    view.cells.assign(81, 0); // no walls at all: outside the grid counts as wall
    const auto open = Draw();
    EXPECT_GT(At(open, 80, 45).r, 0.01f);
    view.gridWidth = view.gridHeight = 0;
    view.cells.clear();
    const auto empty = Draw();
    EXPECT_EQ(At(empty, 80, 0).r, 0) << "only ceiling and floor";
}

TEST_F(FirstPersonRendererTest, SplittingTheColumnsOverThreadsDrawsTheSamePicture) {
    // Patterned pictures, so that any texel read from the wrong place shows.
    Bitmap bricks(8, 8), hand(6, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            bricks.pixels[static_cast<std::size_t>(y * 8 + x)] =
                PackPixel(static_cast<std::uint8_t>(x * 30), static_cast<std::uint8_t>(y * 30), 90);
    for (std::size_t i = 0; i < hand.pixels.size(); ++i)
        hand.pixels[i] = PackPixel(200, static_cast<std::uint8_t>(i * 9), 40, i % 3 ? 255 : 0);
    view.wallPictures = {&bricks};
    view.cells[static_cast<std::size_t>(4 * 9 + 2)] = 1;
    view.yaw = 17;
    for (int i = 0; i < 3; ++i) {
        Engine::Billboard b;
        b.picture = &figure;
        b.position = {7.0f + 1.5f * static_cast<float>(i), 8.0f + static_cast<float>(i)};
        b.flash = i == 1 ? 0.5f : 0;
        view.billboards.push_back(b);
    }
    view.weapon.picture = &hand;
    view.hurt = 0.3f;
    // 203 columns are no whole number of 16-column strips; rows of 208 all start at the same
    // place in a 64-byte line, so the strips follow the lines (after a narrower first strip,
    // unless the frame's pixels start a line).
    const auto draw = [&](int width) {
        Bitmap frame(width, 117);
        renderer.Draw(view, frame);
        return frame.pixels;
    };
    struct ThreadEach : PartRunner {
        void Run(int count, Work work) override {
            std::vector<std::thread> threads;
            for (int part = count - 1; part > 0; --part) // the last bands first
                threads.emplace_back(work, part);
            work(0);
            for (auto& t : threads)
                t.join();
        }
    } runner;
    for (int width : {203, 208}) {
        renderer.SetPartRunner(nullptr, 1);
        const auto whole = draw(width);
        for (int parts : {2, 3, 8, 40}) {
            renderer.SetPartRunner(&runner, parts);
            EXPECT_EQ(draw(width), whole) << parts << " parts, " << width << " columns";
        }
    }
}

// The hit marker shows round the crosshair, red for a kill; the damage mark sits at the edge the
// hit came from; a narrower field of view makes what is ahead larger.
TEST_F(FirstPersonRendererTest, HitMarkerDamageMarkAndZoomShowWhereTheyShould) {
    const auto plain = Draw();
    view.hitMarker = 1;
    auto marked = Draw();
    // A stroke on the upper-right diagonal, 45 degrees off the centre.
    const int cx = 80, cy = 45, off = 8;
    EXPECT_NE(marked.At(cx + off, cy - off), plain.At(cx + off, cy - off));
    EXPECT_GT(At(marked, cx + off, cy - off).g, 0.9f) << "white for a hit";
    view.hitMarkerKill = true;
    marked = Draw();
    EXPECT_LT(At(marked, cx + off, cy - off).g, 0.4f) << "red for a kill";
    view.hitMarker = 0;

    struct Case {
        float direction;
        int x, y; // a pixel on that side's edge mark
    };
    for (const Case c : {Case{90, 147, 45}, Case{-90, 13, 45}, Case{0, 80, 9}, Case{180, 80, 81}}) {
        view.damageDirection = c.direction;
        view.damageMark = 1;
        const auto hurt = Draw();
        const Color mark = At(hurt, c.x, c.y);
        EXPECT_GT(mark.r, 0.7f) << c.direction;
        EXPECT_LT(mark.g, 0.3f) << c.direction;
        EXPECT_EQ(hurt.At(160 - 1 - c.x, 90 - 1 - c.y), plain.At(160 - 1 - c.x, 90 - 1 - c.y))
            << "nothing on the opposite side, " << c.direction;
    }
    view.damageMark = 0;

    Engine::Billboard b;
    b.picture = &figure;
    b.position = {9, 9};
    view.billboards = {b};
    auto Width = [&](float fov) {
        view.fieldOfView = fov;
        const auto frame = Draw();
        int blue = 0;
        for (int x = 0; x < 160; ++x)
            blue += At(frame, x, 50).b > 0.5f ? 1 : 0;
        return blue;
    };
    EXPECT_GT(Width(40), Width(75) * 3 / 2) << "zoomed in";
}
