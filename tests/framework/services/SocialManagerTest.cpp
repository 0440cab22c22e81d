/*
 * Checks two small service components. The first test shows that FacebookManager reports no
 * session, before or after a login. The table-driven one shows that CrosspromoButton opens its
 * popup only when a rate manager exists and its settings switch cross promotion on.
 */
#include "framework/core/OrselSettings.h"
#include "framework/services/CrosspromoButton.h"
#include "framework/services/FacebookManager.h"
#include "framework/services/RateManager.h"
#include "framework/services/RateSettings.h"
#include "sdk/crosspromo/CrossPromo.h"
#include "sdk/crosspromo/CrossPromoConfig.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Orsel::FacebookManager;

TEST(FacebookManager, IsNeverInitialisedNorLoggedInAndLoginChangesNothing) {
    TestSupport::WorldFixture fx;
    auto& manager = fx.world().CreateObject("Facebook").AddComponent<FacebookManager>();
    fx.Frames(1);
    EXPECT_FALSE(FacebookManager::IsInitialized());
    EXPECT_FALSE(FacebookManager::IsLoggedIn());
    // A frame runs after the login, so a session that began late would be noticed too.
    manager.Login();
    fx.Frames(1);
    EXPECT_FALSE(FacebookManager::IsInitialized());
    EXPECT_FALSE(FacebookManager::IsLoggedIn());
    EXPECT_EQ(FacebookManager::userID, "");
    EXPECT_EQ(FacebookManager::userName, "");
    EXPECT_TRUE(FacebookManager::friends.empty());
    EXPECT_EQ(FacebookManager::profilePicture, nullptr);
    EXPECT_TRUE(manager.emailPermission);
    EXPECT_TRUE(manager.friendsPermission);
    EXPECT_EQ(manager.pictureSize, 256);
}

namespace {
// The three cases need both conditions together: leaving out the manager or switching off the flag
// is enough to keep the popup closed.
struct PromoCase {
    bool withRateManager;
    bool activateCrosspromo;
    bool shown;
};
class CrosspromoButtonTest : public ::testing::TestWithParam<PromoCase> {};
} // namespace

TEST_P(CrosspromoButtonTest, OpensThePopupOnlyWhenTheRateSettingsSwitchItOn) {
    TestSupport::WorldFixture fx;
    // The popup state is static, so one left open by an earlier case would spoil the result.
    Sdk::CrossPromo::Reset();
    // The package would show whatever it is asked for, so only the button's rule decides.
    Engine::Resources::Load<Sdk::CrossPromoConfig>(Sdk::CrossPromoConfig::kResource)->rule =
        Sdk::CrossPromoConfig::Rule::Always;
    Orsel::OrselSettings settings;
    settings.LoadRateManager = true;
    settings.rateSettings.path = "Settings/RateSettings";
    settings.rateSettings.Get()->activateCrosspromo = GetParam().activateCrosspromo;
    // Without a manager the flag set above is still true, yet the button has no way to reach these
    // settings.
    if (GetParam().withRateManager)
        fx.world().CreateObject("Rate").AddComponent<Orsel::RateManager>().settings = &settings;
    auto& button = fx.world().CreateObject("CrossPromo").AddComponent<Orsel::CrosspromoButton>();
    fx.Frames(1);
    button.buttonAction();
    EXPECT_EQ(Sdk::CrossPromo::IsPopupShowing(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(CrosspromoButton, CrosspromoButtonTest,
                         ::testing::Values(PromoCase{true, true, true}, PromoCase{true, false, false},
                                           PromoCase{false, true, false}));
