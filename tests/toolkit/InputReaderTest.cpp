/*
 * Checks how the InputReader merges an on-screen stick, a button pad, touches, keys and the mouse
 * into one InputFrame. Each test sets the fake controls or the global Engine::Input state, calls
 * Read and looks at the frame that comes back. Turning is measured between reads, so the tests
 * that move a finger or the mouse first read once to set a starting point.
 */
#include "toolkit/InputReader.h"

#include "tests/toolkit/LevelFixture.h"

#include <gtest/gtest.h>

namespace {
struct FakeStick : Toolkit::JoystickSource {
    Engine::Vector2 input;
    // Equals none of the touch ids used here, so no finger counts as the stick's until a test sets
    // it.
    int pointer = -1;
    Engine::Vector2 Input() const override { return input; }
    int PointerId() const override { return pointer; }
};
// Slot 0 stays unused so that the button numbers 1 to 4 index the arrays directly; other numbers
// read as not pressed.
struct FakePad : Toolkit::ButtonPadSource {
    bool pressed[5] = {}, held[5] = {};
    bool ButtonPressed(int b) const override { return b >= 1 && b <= 4 && pressed[b]; }
    bool ButtonHeld(int b) const override { return b >= 1 && b <= 4 && held[b]; }
};

// Input is global, so it is released before each test. The reader is declared last and therefore
// destroyed first, while the controls it points to still exist.
class InputReaderTest : public ::testing::Test {
protected:
    InputReaderTest() {
        ToolkitTest::LevelFixture::ReleaseInput();
        reader.SetJoystick(&stick);
        reader.SetButtonPad(&pad);
    }
    // Returns a reference to the reader's own frame, so check a result before the next Read. The
    // fixed step of 1/60 s is why the expected keyboard turns are keyboardTurnSpeed / 60.
    const Toolkit::InputFrame& Read() {
        reader.Read(1.0f / 60);
        return reader.Frame();
    }
    FakeStick stick;
    FakePad pad;
    Toolkit::InputReader reader;
};
} // namespace

TEST_F(InputReaderTest, TheStickGivesDirectionFlagsAxesAndSprintPastItsThreshold) {
    struct Case {
        Engine::Vector2 v;
        bool left, right, forward, back;
        int h, vert;
    };
    const float t = reader.threshold;
    // The axes are whole steps, not the stick's amount: 0.5 gives 1 and -0.9 gives -1. Positive y
    // is forward. The cases at 0.5 need a threshold below that value.
    for (const Case c :
         {Case{{0, 0}, false, false, false, false, 0, 0},
          Case{{t, -t}, false, false, false, false, 0, 0}, // the threshold itself is not past it
          Case{{-0.9f, 0}, true, false, false, false, -1, 0},
          Case{{0.5f, 0.5f}, false, true, true, false, 1, 1},
          Case{{0, -1}, false, false, false, true, 0, -1}}) {
        stick.input = c.v;
        const auto& in = Read();
        EXPECT_EQ(in.leftHeld, c.left) << c.v.x << "," << c.v.y;
        EXPECT_EQ(in.rightHeld, c.right);
        EXPECT_EQ(in.forwardHeld, c.forward);
        EXPECT_EQ(in.backHeld, c.back);
        EXPECT_EQ(in.horizontalAxis, c.h);
        EXPECT_EQ(in.verticalAxis, c.vert);
        EXPECT_EQ(in.sprintHeld, c.left || c.right || c.forward || c.back);
    }
}

TEST_F(InputReaderTest, ThePadMapsButtonsTwoToFourAndOnlyWhileSwitchedOn) {
    pad.held[1] = pad.pressed[1] = true; // not read
    EXPECT_FALSE(Read().fireHeld);
    pad.held[2] = pad.pressed[2] = true;
    // Button 3 is held without a new press, so zoomHeld is expected without zoomPressed. Button 4
    // also has just its held flag set, yet that must show up as reloadPressed.
    pad.held[3] = true;
    pad.held[4] = true; // reload takes the held flag
    const auto& in = Read();
    EXPECT_TRUE(in.fireHeld && in.firePressed && in.zoomHeld && !in.zoomPressed && in.reloadPressed);
    // The pad's flags stay set, so it is the switch alone that silences them.
    reader.padEnabled = false;
    const auto& off = Read();
    EXPECT_FALSE(off.fireHeld || off.firePressed || off.zoomHeld || off.reloadPressed);
}

TEST_F(InputReaderTest, TouchesLookExceptTheSticksPointerAndTouchesOverUi) {
    using Phase = Engine::Touch::Phase;
    reader.SetUiHitTest([](Engine::Vector2 p) { return p.y > 500; });
    stick.pointer = 7;
    Engine::Input::SetTouches(
        {{1, {100, 100}, Phase::Began}, {7, {50, 50}, Phase::Began}, {3, {10, 600}, Phase::Began}});
    EXPECT_EQ(Read().lookDegrees, 0) << "a new touch only sets its start";
    // Only finger 1 counts, with 10 pixels. Finger 7 belongs to the stick, and finger 3 began over
    // the UI at y 600, so it stays ignored even though it is now at y 400.
    Engine::Input::SetTouches(
        {{1, {110, 100}, Phase::Moved}, {7, {90, 50}, Phase::Moved}, {3, {60, 400}, Phase::Moved}});
    EXPECT_FLOAT_EQ(Read().lookDegrees, 10 * reader.touchDegreesPerPixel);
    // This read with no touches lets the reader see that finger 1 is gone. Measured from its old
    // place at x 110, the new touch at 300 would turn by 190 pixels.
    Engine::Input::SetTouches({});
    Read();
    Engine::Input::SetTouches({{1, {300, 100}, Phase::Began}});
    EXPECT_EQ(Read().lookDegrees, 0) << "a lifted finger that comes down elsewhere does not jump";
}

TEST_F(InputReaderTest, AFingerReportedAsEndedIsForgottenWhileTheOthersGoOn) {
    using Phase = Engine::Touch::Phase;
    const float k = reader.touchDegreesPerPixel;
    Engine::Input::SetTouches({{1, {100, 100}, Phase::Began}, {2, {500, 100}, Phase::Began}});
    EXPECT_EQ(Read().lookDegrees, 0);
    // Both fingers add up: 20 pixels from finger 1 and 10 from finger 2.
    Engine::Input::SetTouches({{1, {120, 100}, Phase::Ended}, {2, {510, 100}, Phase::Moved}});
    EXPECT_FLOAT_EQ(Read().lookDegrees, 30 * k) << "the lifting finger's last move still turns";
    // Here no empty read lies between the end and the new touch. Finger 2 gives 5 pixels, and the
    // 180 between finger 1's old and new places must not be added.
    Engine::Input::SetTouches({{1, {300, 100}, Phase::Began}, {2, {515, 100}, Phase::Moved}});
    EXPECT_FLOAT_EQ(Read().lookDegrees, 5 * k) << "the same id down again starts afresh";
}

TEST_F(InputReaderTest, KeyboardMouseAndQueuedLook) {
    Engine::Input::SetMousePosition({200, 200});
    Read(); // baseline
    Engine::Input::SetKey("space", true);
    Engine::Input::SetKey("left shift", true);
    Engine::Input::SetKey("r", true);
    Engine::Input::SetKey("3", true);
    Engine::Input::SetKey("left", true);
    Engine::Input::SetMousePosition({240, 180});
    reader.QueueLook(5);
    const auto& in = Read();
    EXPECT_TRUE(in.fireHeld && in.firePressed && in.sprintHeld && in.reloadPressed);
    EXPECT_EQ(in.weaponKey, 2);
    // Left turns are negative. The mouse adds its 40 pixels to the right, its 20 vertical pixels
    // do not count, and the queued 5 degrees go in unscaled. The weapon key above is counted from
    // zero, so "3" gives 2.
    EXPECT_NEAR(in.lookDegrees, -reader.keyboardTurnSpeed / 60 + 40 * reader.mouseDegreesPerPixel + 5, 1e-4f);
    // BeginFrame ends the press but not the hold: space is still down, so fireHeld stays while
    // firePressed goes.
    Engine::Input::BeginFrame();
    const auto& next = Read();
    EXPECT_FALSE(next.firePressed || next.reloadPressed);
    EXPECT_TRUE(next.fireHeld);
    EXPECT_EQ(next.weaponKey, -1);
    reader.mouseLook = false;
    Engine::Input::SetKey("left", false);
    Engine::Input::SetMousePosition({400, 180});
    EXPECT_EQ(Read().lookDegrees, 0);
}

// Zoom (pad button 3 or mouse button 1) slows the player's own turns, not turns made by code.
TEST_F(InputReaderTest, ZoomSlowsThePlayersTurnsButNotQueuedOnes) {
    Engine::Input::SetMousePosition({200, 200});
    Read();
    // Each pass zooms with one source and switches the other off, so either must be enough by
    // itself. The factor applies to the keyboard part and the queued 10 degrees arrive whole.
    for (int source = 0; source < 2; ++source) {
        pad.held[3] = source == 0;
        Engine::Input::SetMouseButton(1, source == 1);
        Engine::Input::SetKey("right", true);
        reader.QueueLook(10);
        const auto& in = Read();
        EXPECT_TRUE(in.zoomHeld) << source;
        EXPECT_NEAR(in.lookDegrees, reader.keyboardTurnSpeed / 60 * reader.zoomTurnFactor + 10, 1e-4f)
            << source;
    }
    pad.held[3] = false;
    Engine::Input::SetMouseButton(1, false);
    // The "right" key is still down from the loop, so this is the full turn without zoom or a
    // queued part.
    EXPECT_NEAR(Read().lookDegrees, reader.keyboardTurnSpeed / 60, 1e-4f);
}

TEST_F(InputReaderTest, ADestroyedControlReadsAsAbsent) {
    TestSupport::WorldFixture f;
    struct StickComponent : Engine::Component, FakeStick {};
    auto& object = f.world().CreateObject("Stick");
    auto& component = object.AddComponent<StickComponent>();
    component.input = {0, 1};
    reader.SetJoystick(&component);
    EXPECT_TRUE(Read().forwardHeld);
    // The reader is not told to let go of the stick; it has to notice by itself that the component
    // is gone, although its last input was forward.
    f.world().DestroyImmediate(&object);
    EXPECT_FALSE(Read().forwardHeld);
}
