/*
 * Builds a small level with a HUD, two panels with backdrops and an interstitial, and checks when
 * LevelViewHasInput lets the mouse act on the level. Each obstacle is put up alone and taken away
 * again, with a frame run after each change before the answer is read. The answer must turn false
 * while it is there and true once it has gone.
 */
#include "app/render/LevelViewInput.h"

#include "engine/ui/Screen.h"
#include "game/scenes/UiBuilder.h"
#include "sdk/ads/AdFillOverride.h"
#include "sdk/ads/AdMediation.h"
#include "tests/toolkit/LevelFixture.h"

#include <gtest/gtest.h>

namespace {

// The mouse may look and shoot only while nothing that takes clicks lies over the view.
TEST(LevelViewInput, HeldOnlyWhileNothingCoversTheRunningView) {
    Engine::Screen::SetSize(1280, 720);
    ToolkitTest::LevelFixture fx(ToolkitTest::LevelOf({"#####", "#P.E#", "#####"}));
    auto& world = fx.fixture.world();
    // This panel spans the whole screen but gets no backdrop, unlike the two below, so it does not
    // count as a cover; its button takes clicks only over its own small area.
    auto& hud = UiBuilder::Panel(world, "HUD", nullptr, {}, {1280, 720});
    UiBuilder::MakeButton(world, "Pause", hud, "II", {}, {0, 320}, {80, 60});
    auto& panel = UiBuilder::Panel(world, "GameWin", nullptr, {}, {1280, 720});
    UiBuilder::Backdrop(panel);
    panel.SetActive(false);
    auto& message = UiBuilder::Panel(world, "Message", nullptr, {}, {700, 360});
    UiBuilder::Backdrop(message);
    message.SetActive(false);
    fx.Frames(1);
    EXPECT_TRUE(LevelViewHasInput(world)) << "the HUD's corners leave the view free";

    // A null cover means that nothing is laid over the view: the pause case relies on the time
    // scale of 0 alone.
    struct Case {
        const char* what;
        Engine::GameObject* cover;
        float timeScale;
    };
    for (const Case& c :
         {Case{"an end panel", &panel, 1}, Case{"a message", &message, 1}, Case{"a pause", nullptr, 0}}) {
        if (c.cover) c.cover->SetActive(true);
        world.SetTimeScale(c.timeScale);
        fx.Frames(1);
        EXPECT_FALSE(LevelViewHasInput(world)) << c.what;
        if (c.cover) c.cover->SetActive(false);
        // Both causes are undone before the next case, so a false answer there can come only from
        // that case's own cover or time scale.
        world.SetTimeScale(1);
        fx.Frames(1);
        EXPECT_TRUE(LevelViewHasInput(world)) << "after " << c.what;
    }

    // An interstitial's card is a canvas over the view like the panels: it takes the clicks.
    Sdk::SetAdFillOverride(true);
    // The format must be registered and the ad loaded by the ten-second tick before
    // ShowInterstitial has anything to show. No listener is needed, as only the card's presence
    // matters here.
    Sdk::AdMediation::Init("key", nullptr, {Sdk::AdMediation::kInterstitialFormat});
    fx.Frames(1);
    Sdk::AdMediation::Tick(10); // loaded
    Sdk::AdMediation::ShowInterstitial("WinZone");
    fx.Frames(1);
    EXPECT_FALSE(LevelViewHasInput(world)) << "an ad's card";
    Sdk::AdMediation::CloseCurrentAd();
    fx.Frames(1);
    EXPECT_TRUE(LevelViewHasInput(world)) << "after an ad's card";
}

// This world has no level in it, so there is no view to hold the mouse even though nothing covers
// the screen.
TEST(LevelViewInput, NotHeldOutsideALevel) {
    TestSupport::WorldFixture fx;
    fx.Frames(1);
    EXPECT_FALSE(LevelViewHasInput(fx.world()));
}

} // namespace
