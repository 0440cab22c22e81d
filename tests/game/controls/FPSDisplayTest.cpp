/*
 * Checks the frame-time readout: the smoothed value, its text, its place on the screen and its
 * removal in release builds. The smoothed value starts at 0 and moves a tenth of the way towards
 * each new frame time. Where the build type matters, the tests set it before they build the
 * display.
 */
#include "game/controls/FPSDisplay.h"

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/scenes/LevelControls.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(FPSDisplay, ASteadySixtyFramesASecondConvergesToTheirFrameTime) {
    TestSupport::WorldFixture fx;
    Engine::Application::SetDebugBuild(true);
    Engine::Screen::SetSize(1280, 720);
    FPSDisplay& display = BuildFpsDisplay(fx.world());
    const Engine::Ref<Engine::Text> label(display.GetComponent<Engine::Text>());
    // After n frames the value still lacks 0.9^n of the frame time, which at 300 frames is far
    // below the tolerance.
    fx.Frames(300);
    ASSERT_TRUE(label);
    EXPECT_NEAR(display.deltaTime, 1 / 60.0f, 1e-6f);
    EXPECT_EQ(label->text, "16.7 ms (60 fps)");
    EXPECT_EQ(label->fontSize, 14); // 720 * 2 / 100
    EXPECT_EQ(label->color, (Engine::Color{0, 0, 0.5f, 1}));
    const Engine::Rect rect = display.GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 720 - 14); // the top line of the screen
    EXPECT_EQ(rect.width, 1280);
    EXPECT_EQ(rect.height, 14);
}

TEST(FPSDisplay, TheSmoothingFollowsTenPercentOfEachChange) {
    TestSupport::WorldFixture fx;
    Engine::Application::SetDebugBuild(true);
    FPSDisplay& display = BuildFpsDisplay(fx.world());
    fx.Frames(1, 0.1f);
    EXPECT_NEAR(display.deltaTime, 0.01f, 1e-6f);
    // The first frame gave 0.1 * 0.1 = 0.01; this one adds a tenth of the remaining 0.09, which
    // makes 0.019.
    fx.Frames(1, 0.1f);
    EXPECT_NEAR(display.deltaTime, 0.019f, 1e-6f);
}

TEST(FPSDisplay, FormatsMillisecondsAndWholeFramesASecond) {
    struct Case {
        float deltaTime;
        const char* text;
    };
    // A frame time of 0 has no rate and must show 0 fps; 0.25 s gives 1 / 0.25 = 4.
    const Case cases[] = {
        {0, "0.0 ms (0 fps)"}, {0.0333333f, "33.3 ms (30 fps)"}, {0.25f, "250.0 ms (4 fps)"}};
    std::string out;
    for (const auto& c : cases) {
        FPSDisplay::Format(c.deltaTime, out);
        EXPECT_EQ(out, c.text);
    }
}

TEST(FPSDisplay, IsGoneFromReleaseBuilds) {
    TestSupport::WorldFixture fx;
    Engine::Application::SetDebugBuild(false);
    // A Ref turns false once its target is destroyed, where a plain pointer would dangle.
    const Engine::Ref<FPSDisplay> display(&BuildFpsDisplay(fx.world()));
    fx.Frames(2);
    EXPECT_FALSE(display);
    EXPECT_EQ(fx.world().FindObject("FPSDisplay"), nullptr);
}

} // namespace
