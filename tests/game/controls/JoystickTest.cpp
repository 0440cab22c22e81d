#include "game/controls/Joystick.h"

#include "engine/input/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/scenes/LevelControls.h"
#include "game/scenes/UiBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using Engine::PointerEvent;
using Engine::Vector2;
using Kind = PointerEvent::Kind;

namespace {

// The level HUD's stick: a 240 x 240 background in the bottom left corner of a 1280 x 720 screen.
class JoystickTest : public ::testing::Test {
protected:
    JoystickTest() {
        Engine::Screen::SetSize(1280, 720);
        auto& hud = UiBuilder::Panel(fx.world(), "HUD", nullptr, {}, {1280, 720});
        stick = &BuildJoystick(fx.world(), hud);
        fx.Frames(1);
        centre = stick->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    }
    void Send(Kind kind, Vector2 at, int pointer = 1) {
        fx.world().QueuePointerEvent(PointerEvent{kind, pointer, at});
        fx.Frames(1);
    }
    Vector2 Knob() const { return stick->knobImg->GetComponent<Engine::RectTransform>()->anchoredPosition; }

    TestSupport::WorldFixture fx;
    Joystick* stick = nullptr;
    Vector2 centre; // the background's centre on the screen
};

constexpr float kNear = 1e-5f;

TEST_F(JoystickTest, TheVectorIsTheTouchOverHalfTheBackgroundNormalisedBeyondTheRim) {
    const float diagonal = 1 / std::sqrt(2.0f);
    struct Case {
        Vector2 offset; // from the background's centre
        Vector2 input;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},
        {{120, 0}, {1, 0}},                 // the right edge
        {{120, 120}, {diagonal, diagonal}}, // the top-right corner: not (1, 1)
        {{60, -30}, {0.5f, -0.25f}},        // inside: as it is
        {{-500, 0}, {-1, 0}},               // dragged far outside, to the left
        {{0, 300}, {0, 1}},
    };
    Send(Kind::Down, centre);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        Send(Kind::Drag, centre + c.offset);
        EXPECT_NEAR(stick->Input().x, c.input.x, kNear);
        EXPECT_NEAR(stick->Input().y, c.input.y, kNear);
        EXPECT_LE(stick->Input().Length(), 1 + kNear);
        // At full deflection the knob sits 40 % of the background's size from the centre.
        EXPECT_NEAR(Knob().x, c.input.x * 240 / 2.5f, 1e-3f);
        EXPECT_NEAR(Knob().y, c.input.y * 240 / 2.5f, 1e-3f);
        EXPECT_EQ(stick->PointerId(), 1);
    }
}

TEST_F(JoystickTest, APointerDownTakesEffectAtOnce) {
    Send(Kind::Down, centre + Vector2{0, 60}, 7);
    EXPECT_NEAR(stick->Input().y, 0.5f, kNear);
    EXPECT_EQ(stick->PointerId(), 7);
}

TEST_F(JoystickTest, APositionThatCannotBeConvertedChangesNothing) {
    Send(Kind::Down, centre + Vector2{60, 0}, 3);
    const Vector2 input = stick->Input(), knob = Knob();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    stick->OnPointerDrag(Engine::PointerData{3, {nan, 10}, {}, {}});
    // A background without area has no place for any point either.
    auto& background = *stick->bgImg->GetComponent<Engine::RectTransform>();
    background.sizeDelta = {0, 240};
    stick->OnPointerDrag(Engine::PointerData{3, centre, {}, {}});
    EXPECT_EQ(stick->Input(), input);
    EXPECT_EQ(Knob(), knob);
    EXPECT_EQ(stick->PointerId(), 3);

    background.sizeDelta = {240, 240};
    stick->OnPointerUp(Engine::PointerData{3, centre, {}, {}});
    stick->OnPointerDown(Engine::PointerData{4, {nan, nan}, {}, {}});
    EXPECT_EQ(stick->PointerId(), Joystick::kNoPointer); // a failed down does not claim the stick
}

TEST_F(JoystickTest, LiftingTheFingerAnywhereReturnsTheStickToRest) {
    Send(Kind::Down, centre + Vector2{50, 50});
    Send(Kind::Drag, {900, 600}); // far off the stick, over the screen's right half
    EXPECT_GT(stick->Input().Length(), 0.99f);
    Send(Kind::Up, {900, 600});
    EXPECT_EQ(stick->Input(), (Vector2{0, 0}));
    EXPECT_EQ(Knob(), (Vector2{0, 0}));
    EXPECT_EQ(stick->PointerId(), Joystick::kNoPointer);
}

TEST_F(JoystickTest, ASecondFingerOnTheStickDoesNotTakeItOver) {
    Send(Kind::Down, centre + Vector2{0, 90}, 1); // forward
    Send(Kind::Down, centre + Vector2{-100, 0}, 2);
    Send(Kind::Drag, centre + Vector2{-120, -120}, 2);
    EXPECT_NEAR(stick->Input().y, 0.75f, kNear);
    EXPECT_NEAR(stick->Input().x, 0, kNear);
    EXPECT_EQ(stick->PointerId(), 1);
    Send(Kind::Up, centre, 2); // the second finger's lift leaves the first one's walk alone
    EXPECT_NEAR(stick->Input().y, 0.75f, kNear);
    Send(Kind::Drag, centre + Vector2{120, 0}, 1);
    EXPECT_NEAR(stick->Input().x, 1, kNear);
    Send(Kind::Up, centre, 1);
    EXPECT_EQ(stick->Input(), (Vector2{0, 0}));
}

TEST_F(JoystickTest, AHiddenStickComesToRest) {
    Send(Kind::Down, centre + Vector2{0, 90});
    stick->gameObject().Parent()->SetActive(false); // the HUD hides on pause; no pointer-up arrives
    EXPECT_EQ(stick->Input(), (Vector2{0, 0}));
    EXPECT_EQ(stick->PointerId(), Joystick::kNoPointer);
}

TEST_F(JoystickTest, ScreenPointForGivesTheTouchOfADeflection) {
    for (const Vector2 wanted : {Vector2{0, 0.9f}, Vector2{-0.5f, 0.25f}, Vector2{0.6f, -0.8f}}) {
        Send(Kind::Down, stick->ScreenPointFor(wanted));
        EXPECT_NEAR(stick->Input().x, wanted.x, 1e-4f);
        EXPECT_NEAR(stick->Input().y, wanted.y, 1e-4f);
        Send(Kind::Up, centre);
    }
}

} // namespace
