#include "app/render/LevelViewBuilder.h"
#include "app/render/FrameRenderer.h"

#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"
#include "tests/toolkit/LevelFixture.h"

#include <tuple>

#include <gtest/gtest.h>

namespace {

constexpr float kStep = 1.0f / 60;

// The view keeps the pictures it has found; they must still follow what happens in the level.
TEST(LevelViewBuilder, PicturesFollowAnEnemysDeathAndTheWeaponInHand) {
    ToolkitTest::LevelFixture fx(ToolkitTest::LevelOf({"#######", "#P...E#", "#######"}));
    fx.Frames(1);
    LevelViewBuilder builder;
    Engine::FirstPersonView view;
    ASSERT_TRUE(builder.Build(kStep, view));
    ASSERT_EQ(view.billboards.size(), 1u);
    const Engine::Bitmap* alive = view.billboards[0].picture;
    const Engine::Bitmap* firstHand = view.weapon.picture;
    ASSERT_NE(alive, nullptr);
    ASSERT_NE(firstHand, nullptr);

    // The fall plays over a few frames and ends lying still.
    fx.enemy().ApplyDamage(1e6f);
    std::vector<const Engine::Bitmap*> fall;
    for (int i = 0; i < 40; ++i) {
        fx.Frames(1);
        builder.Build(kStep, view);
        ASSERT_EQ(view.billboards.size(), 1u);
        const Engine::Bitmap* shown = view.billboards[0].picture;
        ASSERT_NE(shown, nullptr);
        if (fall.empty() || fall.back() != shown) fall.push_back(shown);
    }
    ASSERT_EQ(fall.size(), 3u) << "two frames of the fall, then the body";
    EXPECT_NE(fall[0], alive);
    const Engine::Bitmap* dead = fall.back();
    EXPECT_GT(view.billboards[0].width, view.billboards[0].height) << "lying down";

    const int first = fx.player().CurrentWeaponNumber();
    const int other = first == 3 ? 2 : 3;
    fx.player().SwitchWeapon(other, false, false);
    fx.Frames(180);
    ASSERT_EQ(fx.player().CurrentWeaponNumber(), other);
    builder.Build(kStep, view);
    EXPECT_NE(view.weapon.picture, firstHand) << "another weapon, another hand";
    fx.player().SwitchWeapon(first, false, false);
    fx.Frames(180);
    builder.Build(kStep, view);
    EXPECT_EQ(view.weapon.picture, firstHand);
    EXPECT_EQ(view.billboards[0].picture, dead);
}

} // namespace

namespace {

// The view's animations follow the game's frames whether or not a frame is drawn, and a draw
// moves none of them: a headless screenshot shows what the window shows at that frame.
TEST(FrameRendererClock, TheWeaponIsRaisedByFramesAloneAndADrawMovesNothing) {
    ToolkitTest::LevelFixture fx(ToolkitTest::LevelOf({"#######", "#P...E#", "#######"}));
    FrameRenderer renderer;
    for (int i = 0; i < 60; ++i) {
        fx.Frames(1);
        renderer.Advance(fx.fixture.world());
    }
    EXPECT_LT(renderer.View().weapon.lowered, 0.01f) << "a second of frames raised the weapon";

    fx.player().CurrentWeapon()->SetLoadedRounds(5);
    const int shots = fx.player().CurrentWeapon()->ShotsFired();
    Engine::Input::SetMouseButton(0, true);
    for (int i = 0; i < 30 && fx.player().CurrentWeapon()->ShotsFired() == shots; ++i) {
        fx.Frames(1);
        renderer.Advance(fx.fixture.world());
    }
    Engine::Input::SetMouseButton(0, false);
    ASSERT_GT(fx.player().CurrentWeapon()->ShotsFired(), shots);
    const float recoil = renderer.View().weapon.recoil;
    EXPECT_GT(recoil, 0);
    Engine::Bitmap frame;
    frame.Resize(160, 90);
    for (int i = 0; i < 5; ++i)
        renderer.Render(fx.fixture.world(), frame);
    EXPECT_EQ(renderer.View().weapon.recoil, recoil) << "drawing is not time passing";
}

// The level is seen through the canvas's rectangle: the whole frame at the shapes the canvas
// follows, a band between bars in a portrait window and one beyond 64:27.
TEST(FrameRendererShape, TheLevelViewFillsTheCanvasAndTheBarsBesideItStayPlain) {
    ToolkitTest::LevelFixture fx(ToolkitTest::LevelOf({"#######", "#P...E#", "#######"}));
    fx.Frames(1);
    FrameRenderer renderer;
    renderer.Advance(fx.fixture.world());
    struct Case {
        int width, height;
        int left, top, areaWidth, areaHeight; // the canvas's pixels
    };
    for (const Case& c : {Case{160, 120, 0, 0, 160, 120}, Case{213, 90, 0, 0, 213, 90},
                          Case{90, 160, 0, 46, 90, 68}, Case{400, 90, 93, 0, 213, 90}}) {
        const auto fit = Engine::UiRenderer::Fit(c.width, c.height);
        Engine::Screen::SetSize(fit.width, fit.height, c.width, c.height);
        Engine::Bitmap frame(c.width, c.height);
        renderer.Render(fx.fixture.world(), frame);
        const auto area = FrameRenderer::CanvasAreaOf(frame);
        EXPECT_EQ(std::tie(area.left, area.top, area.width, area.height),
                  std::tie(c.left, c.top, c.areaWidth, c.areaHeight))
            << c.width << "x" << c.height;
        // Bars are one plain colour; the view inside differs from it (walls, floor, the weapon).
        const std::uint32_t corner = frame.At(0, 0);
        int plain = 0, inside = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                const bool in = x >= area.left && x < area.left + area.width && y >= area.top &&
                                y < area.top + area.height;
                if (!in) plain += frame.At(x, y) == corner;
                if (in) inside += frame.At(x, y) != corner;
            }
        EXPECT_EQ(plain, c.width * c.height - area.width * area.height) << c.width << "x" << c.height;
        EXPECT_GT(inside, area.width * area.height / 2) << c.width << "x" << c.height;
    }
    Engine::Screen::SetSize(1280, 720);
}

// Kinds differ in build: the Brute stands taller and much wider than the lean Hunter.
TEST(LevelViewBuilder, EachKindStandsAtItsOwnSize) {
    auto level = ToolkitTest::LevelOf({"#######", "#P.E.E#", "#######"});
    level.enemies[0].kind = "Brute";
    level.enemies[1].kind = "Hunter";
    ToolkitTest::LevelFixture fx(level);
    fx.Frames(1);
    LevelViewBuilder builder;
    Engine::FirstPersonView view;
    ASSERT_TRUE(builder.Build(kStep, view));
    ASSERT_EQ(view.billboards.size(), 2u);
    const auto& brute = view.billboards[0];
    const auto& hunter = view.billboards[1];
    EXPECT_GT(brute.height, hunter.height);
    EXPECT_GT(brute.width, 1.4f * hunter.width);
    EXPECT_NE(brute.picture, hunter.picture);
}
} // namespace

namespace {
// What a player reads in the view: the zoom narrows it, a hit marks the crosshair, and a hit
// taken marks the side it came from.
TEST(LevelViewBuilder, ZoomHitsAndDamageShowInTheView) {
    auto level = ToolkitTest::LevelOf({"#########", "#...P..E#", "#########"});
    level.enemies[0].heading = 270;
    ToolkitTest::LevelFixture fx(level);
    fx.player().SetYaw(90); // facing the enemy
    fx.player().SetInvulnerable(false);
    LevelViewBuilder builder;
    Engine::FirstPersonView view;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Input::BeginFrame();
            fx.Frames(1);
            builder.Build(kStep, view);
        }
    };
    frames(30);
    const float wide = view.fieldOfView;
    Engine::Input::SetMouseButton(1, true);
    frames(20);
    EXPECT_LT(view.fieldOfView, wide - 20) << "zoomed";
    Engine::Input::SetMouseButton(1, false);
    frames(20);
    EXPECT_EQ(view.fieldOfView, wide);

    EXPECT_EQ(view.hitMarker, 0);
    Engine::Input::SetKey("space", true);
    int seen = 0;
    for (int i = 0; i < 20 && !seen; ++i) {
        frames(1);
        if (view.hitMarker > 0) seen = i + 1;
    }
    Engine::Input::SetKey("space", false);
    EXPECT_GT(seen, 0) << "a shot that hit marks the crosshair";
    const int shots = fx.player().CurrentWeapon()->ShotsFired();
    frames(30);
    ASSERT_EQ(fx.player().CurrentWeapon()->ShotsFired(), shots);
    EXPECT_EQ(view.hitMarker, 0) << "and the mark fades";

    // Hit from the left (the enemy stands ahead along +x; turn so it is at the player's left).
    fx.player().SetYaw(180);
    fx.player().ApplyDamage(1, fx.enemy().Position());
    frames(1);
    EXPECT_GT(view.damageMark, 0.9f);
    EXPECT_NEAR(view.damageDirection, -90, 1) << "to the left";
}
} // namespace
