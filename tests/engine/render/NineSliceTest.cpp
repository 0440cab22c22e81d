#include "engine/render/NineSlice.h"

#include "engine/render/Painter.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kTopLeft = Engine::PackPixel(255, 0, 0), kTopRight = Engine::PackPixel(0, 255, 0),
                        kBottomLeft = Engine::PackPixel(0, 0, 255),
                        kBottomRight = Engine::PackPixel(255, 255, 0),
                        kEdge = Engine::PackPixel(128, 128, 128), kMiddle = Engine::PackPixel(0, 0, 0);

// A 12 x 12 frame with a 4-pixel border: each corner its own colour, grey edges, a black middle.
Engine::Bitmap FramePicture() {
    Engine::Bitmap picture(12, 12, kMiddle);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            const bool left = x < 4, right = x >= 8, top = y < 4, bottom = y >= 8;
            std::uint32_t& p = picture.Row(y)[x];
            if (top && left)
                p = kTopLeft;
            else if (top && right)
                p = kTopRight;
            else if (bottom && left)
                p = kBottomLeft;
            else if (bottom && right)
                p = kBottomRight;
            else if (left || right || top || bottom)
                p = kEdge;
        }
    return picture;
}

// Canvas units are pixels, y upwards, as the UI canvas is drawn.
Engine::Bitmap Draw(int w, int h, const Engine::Sprite::Border& border) {
    Engine::Bitmap frame(w, h, Engine::PackPixel(255, 255, 255));
    Engine::Painter painter(frame);
    const Engine::Affine2 map{1, 0, 0, -1, 0, static_cast<float>(h)};
    Engine::NineSlice::Draw(painter, map, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                            FramePicture(), border, Engine::Color{});
    Engine::NineSlice::Clear();
    return frame;
}

TEST(NineSlice, CornersKeepTheirSizeAndEdgesStayEvenAtEverySize) {
    for (const auto& [w, h] : {std::pair{100, 40}, std::pair{40, 100}, std::pair{300, 200}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const Engine::Bitmap f = Draw(w, h, {4, 4, 4, 4});
        // Each corner's colour covers its 4 x 4 pixels and no more.
        EXPECT_EQ(f.At(0, 0), kTopLeft);
        EXPECT_EQ(f.At(3, 3), kTopLeft);
        EXPECT_EQ(f.At(w - 1, 0), kTopRight);
        EXPECT_EQ(f.At(0, h - 1), kBottomLeft);
        EXPECT_EQ(f.At(w - 4, h - 4), kBottomRight);
        EXPECT_EQ(f.At(5, 1), kEdge);
        // The borders are 4 pixels on all four sides, and the middle fills the rest.
        for (const auto& [x, y] :
             {std::pair{w / 2, 3}, std::pair{w / 2, h - 4}, std::pair{3, h / 2}, std::pair{w - 4, h / 2}})
            EXPECT_EQ(f.At(x, y), kEdge) << x << ", " << y;
        for (const auto& [x, y] :
             {std::pair{w / 2, 4}, std::pair{w / 2, h - 5}, std::pair{4, h / 2}, std::pair{w - 5, h / 2}})
            EXPECT_EQ(f.At(x, y), kMiddle) << x << ", " << y;
    }
}

TEST(NineSlice, ARectangleSmallerThanTwoCornersShrinksThemEvenly) {
    const Engine::Bitmap f = Draw(6, 20, {4, 4, 4, 4});
    // 6 units across two 4-unit corners: 3 each, nothing of the middle column.
    EXPECT_EQ(f.At(2, 0), kTopLeft);
    EXPECT_EQ(f.At(3, 0), kTopRight);
    EXPECT_EQ(f.At(2, 10), kEdge);
}

} // namespace
