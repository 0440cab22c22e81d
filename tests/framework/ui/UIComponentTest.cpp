/*
 * Checks the small motions UIComponent gives an element (shake, twist and pulse) and how SafeArea
 * fits a panel into the usable part of the screen. The motion tests start an effect on an element
 * and sample its position, rotation or scale at the end of each step, where the values are exact.
 * The safe area tests set the static screen state first and then activate an object carrying
 * SafeArea, since that is when the panel is placed. What they read back is the panel's anchors and
 * rectangle, the log line or the area kept by the component.
 */
#include "framework/ui/UIComponent.h"

#include "engine/core/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/ui/SafeArea.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using Orsel::UIComponent;

namespace {

class UIComponentTest : public ::testing::Test {
protected:
    // Also points rect at the new element's rectangle, so rect belongs to the element made last.
    UIComponent& Element() {
        auto& object = fx.world().CreateObject("Element");
        rect = &object.AddComponent<Engine::RectTransform>();
        return object.AddComponent<UIComponent>();
    }
    // The value at the end of each of `count` steps of `step` seconds. Frames of 1/64 s and steps
    // of whole eighths keep every sum of times exact, so each step ends on a frame.
    template <class Read> std::vector<float> Steps(int count, float step, Read read) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i) {
            // A step of 0.125 s is 0.125 * 64 = 8 frames.
            fx.Frames(static_cast<int>(std::lround(step * 64)), kFrame);
            values.push_back(read());
        }
        return values;
    }
    static constexpr float kFrame = 1.0f / 64;

    TestSupport::WorldFixture fx;
    Engine::RectTransform* rect = nullptr;
};

TEST_F(UIComponentTest, TheGroupIsFoundOrAddedOnceAndCached) {
    auto& element = Element();
    Engine::CanvasGroup& group = element.CG();
    // Had the second call added another group, the addresses would differ.
    EXPECT_EQ(&element.CG(), &group);
    EXPECT_EQ(element.RectT(), rect);
}

// Three swings take four steps, because the return to 0 has a step of its own: 4 * 0.125 s = 0.5 s
// in all.
TEST_F(UIComponentTest, ShakeGoesLeftRightLeftAndBack) {
    auto& element = Element();
    element.Shake(0, 3, 10, 0.125f);
    EXPECT_EQ(Steps(4, 0.125f, [&] { return rect->anchoredPosition.x; }),
              (std::vector<float>{-10, 10, -10, 0}));
}

// One step of 0.25 s is 16 frames, so each frame turns the element by 15/16 of a degree. With no
// swings there are just two steps, and the rotation jumps from -15 to the right side between them.
TEST_F(UIComponentTest, TwistWithoutSwingsGoesToTheLeftAndBackFromTheRight) {
    auto& element = Element();
    element.Twist(0, 15, 0.25f);
    fx.Frames(1, kFrame);
    EXPECT_FLOAT_EQ(rect->rotation, -15.0f / 16); // from 0 towards −15
    fx.Frames(15, kFrame);
    EXPECT_FLOAT_EQ(rect->rotation, -15);
    fx.Frames(1, kFrame);
    EXPECT_FLOAT_EQ(rect->rotation, 15 - 15.0f / 16); // the way back starts on the right
    fx.Frames(15, kFrame);
    EXPECT_FLOAT_EQ(rect->rotation, 0);
}

// The two swings come on top of the first move to the left, so the path has four steps: left,
// right, left and back to 0.
TEST_F(UIComponentTest, TwistSwingsBetweenTheSides) {
    auto& element = Element();
    element.Twist(2, 10, 0.125f);
    EXPECT_EQ(Steps(4, 0.125f, [&] { return rect->rotation; }), (std::vector<float>{-10, 10, -10, 0}));
}

TEST_F(UIComponentTest, PulseGrowsAndShrinksAndAgainRestartsIt) {
    auto& element = Element();
    // The first argument is the resting scale and 1.5 the factor, so y grows from 2 to 2 * 1.5 = 3
    // in the first half of the 0.25 s and is back at 2 after the second half.
    element.Pulse({1, 2}, 2, 1.5f, 0.25f);
    auto& scale = rect->gameObject().transform.localScale;
    EXPECT_EQ(Steps(2, 0.125f, [&] { return scale.y; }), (std::vector<float>{3, 2}));
    // Replaces the running pulse. The new one peaks at 1 * 2 = 2 and rests at 1, and the third
    // sample must still be 1, with nothing of the earlier pulse going on.
    element.Pulse({1, 1}, 1, 2, 0.25f);
    EXPECT_EQ(Steps(3, 0.125f, [&] { return scale.x; }), (std::vector<float>{2, 1, 1}));
}

TEST_F(UIComponentTest, ShakeWithoutRectangleIsReported) {
    auto& element = fx.world().CreateObject("Bare").AddComponent<UIComponent>();
    element.Shake(0, 2, 5, 0.1f);
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Error, "UIComponent: Bare has no RectTransform to shake"));
}

// --- safe area

struct SafeAreaCase {
    const char* name;
    Engine::Rect area;
    // Set for a panel that keeps its lower edge at the bottom of the screen instead of at the safe
    // area's.
    bool bottom;
    Engine::Vector2 anchorMin, anchorMax;
};

// Anchors are the safe rectangle as fractions of the screen: 34 / 2000 = 0.017 below and (34 +
// 1866) / 2000 = 0.95 above. A bottom panel takes 0 for the lower one and keeps the upper.
TEST_F(UIComponentTest, SafeAreaAnchorsThePanelToTheSafeRectangle) {
    Engine::Screen::SetSize(1000, 2000);
    for (const SafeAreaCase& c : {SafeAreaCase{"Full", {0, 0, 1000, 2000}, false, {0, 0}, {1, 1}},
                                  SafeAreaCase{"Notch", {0, 34, 1000, 1866}, false, {0, 0.017f}, {1, 0.95f}},
                                  SafeAreaCase{"Bottom", {0, 34, 1000, 1866}, true, {0, 0}, {1, 0.95f}}}) {
        Engine::Screen::SetSafeArea(c.area);
        auto& object = fx.world().CreateObject(c.name);
        auto& panel = object.AddComponent<Engine::RectTransform>();
        // A position and size that are not zero, so that the offset checks below prove both are
        // cleared; otherwise the panel would not match its anchors.
        panel.anchoredPosition = {12, 30};
        panel.sizeDelta = {300, 300};
        object.SetActive(false); // the scene's values are in place before it is created
        object.AddComponent<Orsel::SafeArea>().isBottomPanel = c.bottom;
        object.SetActive(true);
        EXPECT_NEAR(panel.anchorMin.x, c.anchorMin.x, 1e-5) << c.name;
        EXPECT_NEAR(panel.anchorMin.y, c.anchorMin.y, 1e-5) << c.name;
        EXPECT_NEAR(panel.anchorMax.y, c.anchorMax.y, 1e-5) << c.name;
        EXPECT_EQ(panel.offsetMin(), (Engine::Vector2{0, 0})) << c.name;
        EXPECT_EQ(panel.offsetMax(), (Engine::Vector2{0, 0})) << c.name;
        const Engine::Rect onScreen = panel.ScreenRect();
        EXPECT_NEAR(onScreen.y, c.bottom ? 0 : c.area.y, 1e-3) << c.name;
        EXPECT_NEAR(onScreen.y + onScreen.height, c.area.y + c.area.height, 1e-3) << c.name;
    }
    EXPECT_TRUE(fx.log->Contains(
        Engine::LogLevel::Info,
        "New safe area applied to Notch: x=0, y=34, w=1000, h=1866 on full extents w=1000, h=2000"));
    // The area was set through a static call and not on the fixture's world, so the test takes it
    // back itself.
    Engine::Screen::ClearSafeArea();
}

// The platform's safe area comes in pixels, while the canvas counts its own units: the panel is
// placed by the fractions of the screen, and the log line speaks in pixels.
TEST_F(UIComponentTest, SafeAreaTakesPixelsOnACanvasOfOtherUnits) {
    // The canvas is 1280 x 720 units on 1920 x 1080 pixels, 1.5 pixels to a unit. The expected
    // rectangle is therefore the pixel one divided by 1.5: 90 becomes 60, 30 becomes 20, 1740
    // becomes 1160 and 1050 becomes 700.
    Engine::Screen::SetSize(1280, 720, 1920, 1080);
    Engine::Screen::SetSafeArea({90, 30, 1740, 1050});
    auto& object = fx.world().CreateObject("HUD");
    auto& panel = object.AddComponent<Engine::RectTransform>();
    object.SetActive(false);
    object.AddComponent<Orsel::SafeArea>();
    object.SetActive(true);
    const Engine::Rect onCanvas = panel.ScreenRect();
    EXPECT_NEAR(onCanvas.x, 60, 1e-3);
    EXPECT_NEAR(onCanvas.y, 20, 1e-3);
    EXPECT_NEAR(onCanvas.width, 1160, 1e-3);
    EXPECT_NEAR(onCanvas.height, 700, 1e-3);
    EXPECT_TRUE(fx.log->Contains(
        Engine::LogLevel::Info,
        "New safe area applied to HUD: x=90, y=30, w=1740, h=1050 on full extents w=1920, h=1080"));
    Engine::Screen::ClearSafeArea();
}

TEST_F(UIComponentTest, SafeAreaImitatesTheNotchedPhoneInDevelopmentBuilds) {
    Engine::Screen::SetSize(1125, 2436);
    Engine::Application::SetDebugBuild(true);
    auto& object = fx.world().CreateObject("Panel");
    object.AddComponent<Engine::RectTransform>();
    object.SetActive(false);
    auto& safe = object.AddComponent<Orsel::SafeArea>();
    // The simulated device is chosen while the object is inactive, because the area is worked out
    // on activation. No area is set on the screen here, so the 102 below and the height of 2202,
    // which leave 132 of the 2436 at the top, come from the simulation.
    safe.Sim = Orsel::SafeArea::SimDevice::iPhoneX;
    object.SetActive(true);
    EXPECT_NEAR(safe.LastSafeArea.y, 102, 1e-3);
    EXPECT_NEAR(safe.LastSafeArea.height, 2202, 1e-3);
}

} // namespace
