/*
 * Checks that a rewarded-video button object is active only while a rewarded ad is ready, and that
 * ShowAd raises a shared static flag which the first ad result lowers. The scene comes from
 * AdsFixture, and the fake adapter plays the network, so readiness and results change only when a
 * test changes them.
 */
#include "framework/ads/AdButton.h"

#include "framework/ads/ShowAd.h"
#include "tests/framework/ads/AdsFixture.h"

using namespace AdsTest;

namespace {

class AdButtonTest : public AdsFixture {};

TEST_F(AdButtonTest, FollowsRewardedReadiness) {
    MakeManager();
    auto& fake = AddFake(0);
    fake.rewardedReady = false;
    auto& button = world().CreateObject("VideoButton");
    button.AddComponent<AdButton>();
    fx.Frames(1);
    EXPECT_FALSE(button.ActiveSelf()); // hidden in its first frame

    fx.Seconds(3.0f);
    fake.rewardedReady = true;
    const double readyAt = world().gameTime();
    // Bounded by one second of game time, so a button that stays hidden fails the next check
    // instead of hanging the run.
    while (!button.ActiveSelf() && world().gameTime() < readyAt + 1.0)
        fx.Frames(1);
    EXPECT_TRUE(button.ActiveSelf());
    EXPECT_LE(world().gameTime() - readyAt, AdButton::PollSeconds + 1e-3);

    fake.rewardedReady = false;
    fx.Seconds(AdButton::PollSeconds + 0.05f);
    EXPECT_FALSE(button.ActiveSelf());
}

TEST_F(AdButtonTest, StaysHiddenWithoutManagerAndStopsWithTheButton) {
    auto& button = world().CreateObject("VideoButton");
    button.AddComponent<AdButton>();
    fx.Frames(1);
    EXPECT_FALSE(button.ActiveSelf());
    // The poll sits on an object of its own, named after the button, and has to go when the button
    // is destroyed.
    EXPECT_NE(world().FindObject("AdButtonPoll VideoButton"), nullptr);
    world().Destroy(&button);
    fx.Frames(2);
    EXPECT_EQ(world().FindObject("AdButtonPoll VideoButton"), nullptr);
}

TEST_F(AdButtonTest, ShowAdClearsItsFlagAtTheFirstResult) {
    MakeManager();
    auto& fake = AddFake(0);
    auto& shower = world().CreateObject("Trigger").AddComponent<ShowAd>();
    // The flag is static and outlives a test, so it gets a known value first.
    ShowAd::ShowingAd = false;
    shower.ShowInterstitialStatic();
    EXPECT_TRUE(ShowAd::ShowingAd);
    EXPECT_EQ(fake.lastKind, InterstitialKind::Static);
    fake.interstitialCallback(AdResult::Shown);
    EXPECT_FALSE(ShowAd::ShowingAd);
    shower.ShowInterstitialVideo();
    EXPECT_TRUE(ShowAd::ShowingAd);
    EXPECT_EQ(fake.lastKind, InterstitialKind::Video);
    fake.interstitialCallback(AdResult::Closed);
    EXPECT_FALSE(ShowAd::ShowingAd);
}

TEST_F(AdButtonTest, RefusedShowAdRequestKeepsItsFlag) {
    settings.enableInterstitial = false;
    MakeManager();
    AddFake(0);
    auto& shower = world().CreateObject("Trigger").AddComponent<ShowAd>();
    shower.ShowInterstitialStatic();
    // Switched-off interstitials are refused without a result, and only a result lowers the flag.
    EXPECT_TRUE(ShowAd::ShowingAd);
}

} // namespace
