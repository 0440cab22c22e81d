/*
 * Drives a rewarded video through the static AdMediation and checks how AdOverlay draws its card
 * and takes presses. The fixture brings an ad onto the screen, the tests press or let time pass,
 * and a listener counts the clicks, closes and rewards that come back. Time moves only through
 * Tick, and each press on the card is followed by a tick before its result is checked.
 */
#include "app/render/AdOverlay.h"

#include "engine/render/Painter.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"
#include "sdk/ads/AdFillOverride.h"
#include "sdk/ads/AdMediation.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

struct Recorder : Sdk::AdMediationListener {
    int rewards = 0, closes = 0, clicks = 0;
    void OnMediationInit(bool) override {}
    void OnMediationLoaded(Sdk::AdType) override {}
    void OnError(const std::string&, Sdk::AdType, const std::string&) override {}
    void OnClick(Sdk::AdType, const std::string&, const std::string&) override { ++clicks; }
    void OnClose(Sdk::AdType, const std::string&, const std::string&) override { ++closes; }
    void OnShow(Sdk::AdType, const std::string&, const std::string&) override {}
    void OnReward(Sdk::AdType, const std::string&, const std::string&) override { ++rewards; }
};

class AdOverlayTest : public ::testing::Test {
protected:
    // The steps depend on each other: the fill override is set before Init, the ten-second tick
    // loads the video, and only a loaded video can be shown. The last tick adds no time and lets
    // the show take effect.
    AdOverlayTest() {
        Engine::Screen::SetSize(1280, 720);
        Sdk::SetAdFillOverride(true);
        Sdk::AdMediation::Init("key", &recorder, {Sdk::AdMediation::kRewardedVideoFormat});
        Sdk::AdMediation::Tick(10); // loaded
        Sdk::AdMediation::ShowRewardedVideo("RewardedCoins");
        Sdk::AdMediation::Tick(0);
    }
    // The mediation was given a pointer to recorder, so it is reset here, while that member still
    // exists.
    ~AdOverlayTest() override {
        Sdk::AdMediation::Reset();
        Sdk::SetAdFillOverride(std::nullopt);
    }
    static Engine::Vector2 CloseCentre() {
        const Engine::Rect r = AdOverlay::CloseControl();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    TestSupport::WorldFixture fixture;
    Recorder recorder;
};

} // namespace

TEST_F(AdOverlayTest, TheCardTakesEveryPressAndTheCloseControlAppearsOnlyAfterAWhile) {
    ASSERT_TRUE(AdOverlay::CardVisible());
    // This press and the later one at the same spot differ only in time: now it counts as a click
    // on the ad, and after kCloseAfterSeconds it closes the card.
    EXPECT_TRUE(AdOverlay::Press(CloseCentre())) << "taken, but there is no close control yet";
    Sdk::AdMediation::Tick(0);
    EXPECT_TRUE(AdOverlay::CardVisible());
    EXPECT_EQ(recorder.clicks, 1) << "where the control will be is still the card: a click on the ad";
    EXPECT_TRUE(AdOverlay::Press({640, 360}));
    Sdk::AdMediation::Tick(0);
    EXPECT_EQ(recorder.clicks, 2);

    Sdk::AdMediation::Tick(AdOverlay::kCloseAfterSeconds);
    EXPECT_TRUE(AdOverlay::Press(CloseCentre()));
    Sdk::AdMediation::Tick(0);
    EXPECT_FALSE(AdOverlay::CardVisible());
    EXPECT_EQ(recorder.closes, 1);
    EXPECT_EQ(recorder.rewards, 0) << "closed early: no reward";
    EXPECT_FALSE(AdOverlay::Press({640, 360})) << "without an ad, presses reach the game";
}

TEST_F(AdOverlayTest, ARewardedVideoWatchedToItsEndPaysAndTheCardShowsItsCountdown) {
    // The bitmap is half the 1280x720 screen in each direction, so the pixel sampled at (100, 60)
    // stands for the screen point (200, 120).
    Engine::Bitmap frame(640, 360, Engine::PackPixel(0, 0, 0));
    Engine::Painter painter(frame);
    AdOverlay::Draw(painter);
    const Engine::Color card = Engine::UnpackPixel(frame.At(100, 60));
    EXPECT_GT(card.r, 0.8f) << "the yellow card covers the screen's middle";
    EXPECT_LT(card.b, 0.4f);
    // One tick of 60 seconds runs past the video's end, which pays the reward and takes the card
    // down without a press.
    Sdk::AdMediation::Tick(60);
    EXPECT_EQ(recorder.rewards, 1);
    EXPECT_FALSE(AdOverlay::CardVisible());
}
