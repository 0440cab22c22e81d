#include "app/render/FrameSignature.h"

#include "engine/ui/Screen.h"
#include "sdk/ads/AdFillOverride.h"
#include "sdk/ads/AdMediation.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using Sdk::AdMediation;

// The window draws a menu's frame only when its fingerprint changes: an ad's countdown and
// progress must keep it drawing while the ad plays, and a screen at rest must let it stop.
TEST(FrameSignature, APlayingAdKeepsTheFrameChangingAndAScreenAtRestDoesNot) {
    Engine::Screen::SetSize(1280, 720);
    TestSupport::WorldFixture fx;
    Sdk::SetAdFillOverride(true);
    AdMediation::Init("key", nullptr, {AdMediation::kInterstitialFormat, AdMediation::kBannerFormat});
    fx.Seconds(3);
    const auto signature = [&] { return FrameSignature::Of(fx.world(), 1280, 720); };
    const auto changesOverAFrame = [&] {
        const auto before = signature();
        fx.Frames(1);
        return signature() != before;
    };
    ASSERT_FALSE(FrameSignature::AlwaysMoving(fx.world())) << "no level runs";
    EXPECT_FALSE(changesOverAFrame()) << "nothing on the screen";

    auto before = signature();
    AdMediation::ShowBanner("game_banner", Sdk::BannerSettings::SmartBottom());
    EXPECT_NE(signature(), before) << "the banner came up";
    EXPECT_FALSE(changesOverAFrame()) << "a banner alone is at rest";

    before = signature();
    AdMediation::ShowInterstitial("WinZone");
    EXPECT_NE(signature(), before) << "the card came up";
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(changesOverAFrame()) << "the card's progress moves every frame";
    fx.Seconds(6); // the ad ends
    EXPECT_FALSE(AdMediation::CurrentAd().has_value());
    EXPECT_FALSE(changesOverAFrame()) << "the banner alone again";
}

} // namespace
