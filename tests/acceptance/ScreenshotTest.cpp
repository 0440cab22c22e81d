// Screenshots of known screens, taken by the real executable and checked by a few pixels and
// regions (not whole files, so another font version does not break them).
#include "engine/render/PictureCache.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using TestSupport::TempDir;

namespace {

Engine::Bitmap ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    Engine::Bitmap picture;
    EXPECT_TRUE(Engine::DecodePicture(bytes.str(), picture)) << path;
    return picture;
}

Engine::Color At(const Engine::Bitmap& b, int x, int y) { return Engine::UnpackPixel(b.At(x, y)); }

float Brightness(const Engine::Color& c) { return (c.r + c.g + c.b) / 3; }

// How many pixels of a region differ clearly from its first pixel: a region with a picture or
// text in it has many, a plain background none.
int Detail(const Engine::Bitmap& b, int x0, int y0, int x1, int y1, float contrast = 0.25f) {
    const Engine::Color first = At(b, x0, y0);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (std::abs(Brightness(At(b, x, y)) - Brightness(first)) > contrast) ++n;
    return n;
}

} // namespace

TEST(Screenshot, MenuShopAndAMessageShowWhatThePlayerSees) {
    TempDir data;
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "wait 4\n"
                             "screenshot "
                          << data.File("menu.png")
                          << "\n"
                             "tap Weapons\nframes 2\nscreenshot "
                          << data.File("shop.png")
                          << "\n"
                             "tap Weapon5\ntap Buy\nwait 0.5\nscreenshot "
                          << data.File("message.png") << "\nquit\n";
    const auto r =
        TestSupport::Run("shooter", {"--headless", "--data-dir", data.Path(), "--device-id",
                                     "screenshot-test", "--window", "640x360", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto menu = ReadPng(data.File("menu.png"));
    ASSERT_EQ(menu.width, 640);
    ASSERT_EQ(menu.height, 360);
    // The PLAY button (canvas 640, 240 from the top) is light, with a dark caption in it.
    EXPECT_GT(Brightness(At(menu, 262, 120)), 0.75f);
    EXPECT_GT(Detail(menu, 270, 108, 370, 132), 40) << "the caption's glyphs";
    EXPECT_LT(Brightness(At(menu, 40, 180)), 0.25f) << "dark background beside the buttons";

    const auto shop = ReadPng(data.File("shop.png"));
    // The equipped pistol is on display: its button is marked red, its picture shows.
    const Engine::Color marked = At(shop, 50, 55);
    EXPECT_GT(marked.r, 0.6f);
    EXPECT_LT(marked.g, 0.25f);
    EXPECT_GT(Detail(shop, 330, 100, 510, 190, 0.06f), 1000) << "the weapon picture";

    const auto message = ReadPng(data.File("message.png"));
    // The message pop-up covers the middle: a panel with the "INFO!" heading (too little cash).
    EXPECT_GT(Detail(message, 220, 110, 420, 140), 40) << "the heading's glyphs";
}

TEST(Screenshot, ALevelStartAndItsWinPanelShowWhatThePlayerSees) {
    TempDir data;
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "wait 4\ntap Play\nframes 2\ntap Level1\nframes 2\ntap Start\nwait 2\n"
                             "tap UI/Message/OK\nframes 2\nscreenshot "
                          << data.File("level.png") << "\nautoplay 60\nwait 2.5\nscreenshot "
                          << data.File("win.png") << "\nquit\n";
    const auto r = TestSupport::Run("shooter", {"--headless", "--data-dir", data.Path(), "--device-id",
                                                "screenshot-test", "--script", script});
    ASSERT_EQ(r.exitCode, 0) << r.output;

    const auto level = ReadPng(data.File("level.png"));
    ASSERT_EQ(level.width, 1280);
    ASSERT_EQ(level.height, 720);
    // The first-person view: textured walls fill the middle band.
    EXPECT_GT(Detail(level, 200, 250, 500, 350, 0.04f), 500) << "wall texture";
    // The HUD: the health line at the top left, the radar's green disc at the top right, the red
    // fire button at the bottom right.
    EXPECT_GT(Detail(level, 60, 20, 180, 60), 40) << "the health line's glyphs";
    const Engine::Color radar = At(level, 1150, 100);
    EXPECT_GT(radar.g, radar.r);
    const Engine::Color fire = At(level, 1085, 600);
    EXPECT_GT(fire.r, 0.5f);
    EXPECT_LT(fire.g, 0.35f);

    const auto win = ReadPng(data.File("win.png"));
    // The win panel covers the view: its title on one line, and the light NEXT button.
    EXPECT_GT(Detail(win, 370, 110, 910, 165), 400) << "the title's glyphs";
    EXPECT_GT(Brightness(At(win, 540, 440)), 0.75f);
}

TEST(Screenshot, WithoutAHostThatDrawsOrAWritableFileTheScriptFails) {
    TempDir data;
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "frames 1\nscreenshot " << data.File("no/such/folder/x.png") << "\n";
    const auto r = TestSupport::Run("shooter", {"--headless", "--data-dir", data.Path(), "--script", script});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("cannot write"), std::string::npos) << r.output;
}
