/*
 * Runs the HUD's radar and touch controls in a live world and checks what they show and what
 * reaches the player. The radar test builds its own scene; the others share a fixture that
 * connects stick and pad to the input reader of the level's player. Pointer events work the stick
 * and the buttons, while the touches given to Engine::Input turn the view, so a finger that
 * matters to both is fed in twice. Each step runs a frame before its result is read.
 */
#include "game/scenes/LevelControls.h"

#include "engine/input/PointerEvent.h"
#include "engine/ui/Screen.h"
#include "game/controls/ButtonPad.h"
#include "game/controls/Joystick.h"

#include "game/minimap/MapCanvasController.h"
#include "game/minimap/MapMarker.h"
#include "game/scenes/UiBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/toolkit/LevelFixture.h"

#include <gtest/gtest.h>

using Engine::GameObject;
using Engine::LogLevel;

namespace {

TEST(LevelControls, TheBuiltRadarShowsEveryEnemyAroundThePlayer) {
    TestSupport::WorldFixture fx;
    fx.world().RegisterScene(2, "Level1", [](Engine::World& world) {
        auto& hud = UiBuilder::Panel(world, "HUD", nullptr, {}, {1280, 720});
        auto& radar = BuildRadar(world, hud, nullptr);
        auto& player = world.CreateObject("Player");
        radar.playerTransform = &player; // set after the radar: still before its creation step
        // The three distances give the three outcomes checked below: 4 is shown, 40 is shown but
        // faded, 400 is hidden.
        for (float z : {4.0f, 40.0f, 400.0f}) {
            auto& enemy = world.CreateObject("Enemy");
            enemy.transform.localPosition = {0, 0, z};
            AddRadarMarker(enemy);
        }
    });
    fx.world().LoadSceneNow(2);
    fx.Frames(1);
    // The message is evaluated only when the check fails, so front() is not reached while the list
    // is empty.
    EXPECT_TRUE(fx.log->Texts(LogLevel::Error).empty()) << fx.log->Texts(LogLevel::Error).front();
    ASSERT_EQ(MapCanvasController::Instance(),
              fx.world().FindObject("HUD/Radar")->GetComponent<MapCanvasController>());
    // The indexes below rely on the markers coming in the order their enemies were created,
    // nearest first.
    const auto markers = fx.world().FindObjectsOfType<MapMarker>();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_TRUE(markers[0]->isVisible());
    EXPECT_TRUE(markers[1]->isVisible()); // beyond the range: pinned to the rim, faded
    EXPECT_LT(markers[1]->MarkerImage()->color.a, 1);
    EXPECT_FALSE(markers[2]->isVisible());
    // The hidden marker still counts as a child of the group, hence 3 and not 2.
    EXPECT_EQ(fx.world().FindObject("HUD/Radar/InnerMap/MarkerGroup")->ChildCount(), 3u);
}

} // namespace

namespace {

using Engine::PointerEvent;
using Kind = PointerEvent::Kind;

// The toolkit's level with the HUD's touch controls connected to the player's input reader.
class TouchControlsTest : public ::testing::Test {
protected:
    TouchControlsTest() {
        Engine::Screen::SetSize(1280, 720);
        auto& hud = UiBuilder::Panel(level.fixture.world(), "HUD", nullptr, {}, {1280, 720});
        controls = BuildTouchControls(level.fixture.world(), hud);
        ConnectTouchControls(level.player().GetInputReader(), controls);
        level.Frames(1);
    }
    // Only queues the event: run a frame before reading its effect. `pointer` ties a Down to its
    // later Up, so fingers held down together need different numbers.
    void Send(Kind kind, Engine::Vector2 at, int pointer) {
        level.fixture.world().QueuePointerEvent(PointerEvent{kind, pointer, at});
    }
    // `path` must name an object with a RectTransform. The result is in the same coordinates as
    // the pointer events.
    Engine::Vector2 Centre(const char* path) {
        return level.fixture.world()
            .FindObject(path)
            ->GetComponent<Engine::RectTransform>()
            ->ScreenRect()
            .Center();
    }
    const Toolkit::InputFrame& Read() { return level.player().GetInputReader().Frame(); }

    // As a member it is built before the constructor's body, which already uses its world and
    // player. The row of P leaves three open cells on either side for walking along x.
    ToolkitTest::LevelFixture level{ToolkitTest::LevelOf({
        "#########",
        "#.......#",
        "#...P...#",
        "#.......#",
        "#########",
    })};
    TouchControls controls;
};

TEST_F(TouchControlsTest, TheStickWalksThePlayerAndTheFireButtonFires) {
    const auto start = level.player().Position();
    // At yaw 90 forward is +x, which is why the walk is measured on x below.
    level.player().SetYaw(90);
    // A push of 0.9 straight up is far enough to sprint as well as walk.
    Send(Kind::Down, controls.joystick->ScreenPointFor({0, 0.9f}), 1);
    Send(Kind::Down, Centre("HUD/Buttons/Fire"), 2);
    level.Frames(1);
    EXPECT_TRUE(Read().forwardHeld);
    EXPECT_TRUE(Read().sprintHeld);
    EXPECT_TRUE(Read().fireHeld);
    EXPECT_TRUE(Read().firePressed);
    level.Frames(20);
    // The press is reported for its own frame only, while the hold lasts until the finger lifts.
    EXPECT_FALSE(Read().firePressed);
    EXPECT_TRUE(Read().fireHeld);
    EXPECT_GT(level.player().Position().x, start.x + 0.5f);

    Send(Kind::Up, {1000, 600}, 2); // slid off the button before lifting: still let go
    Send(Kind::Up, {640, 360}, 1);
    level.Frames(1);
    EXPECT_FALSE(Read().fireHeld);
    EXPECT_FALSE(Read().forwardHeld);
}

TEST_F(TouchControlsTest, EachPadButtonReachesItsNumberAndReloadReadsTheHeldButton) {
    struct Case {
        const char* path;
        int button;
    };
    const Case cases[] = {
        {"HUD/Buttons/Jump", 1}, {"HUD/Buttons/Fire", 2}, {"HUD/Buttons/Zoom", 3}, {"HUD/Buttons/Reload", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // One pointer number serves all four buttons because each press is lifted before the next
        // begins.
        Send(Kind::Down, Centre(c.path), 5);
        level.Frames(1);
        // Checks all four numbers, so a press that also reached another button would fail: for
        // Zoom only 3 may be held.
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(controls.buttons->ButtonHeld(n), n == c.button);
        EXPECT_EQ(Read().zoomHeld, c.button == 3);
        EXPECT_EQ(Read().reloadPressed, c.button == 4);
        Send(Kind::Up, Centre(c.path), 5);
        level.Frames(1);
        EXPECT_FALSE(controls.buttons->ButtonHeld(c.button));
    }
}

TEST_F(TouchControlsTest, TheStickFingerAndTouchesOnTheControlsDoNotTurnTheView) {
    const auto stick = controls.joystick->ScreenPointFor({0.2f, 0});
    Send(Kind::Down, stick, 1);
    // Finger 1 carries the number of the pointer that holds the stick; finger 2 starts on the open
    // screen.
    Engine::Input::SetTouches(
        {{1, stick, Engine::Touch::Phase::Began}, {2, {700, 400}, Engine::Touch::Phase::Began}});
    level.Frames(1);
    const float yaw = level.player().Yaw();
    // Finger 2 rests while finger 1 moves 40 to the right, so a turn here could come only from the
    // stick's finger.
    Engine::Input::SetTouches({{1, stick + Engine::Vector2{40, 0}, Engine::Touch::Phase::Moved},
                               {2, {700, 400}, Engine::Touch::Phase::Stationary}});
    level.Frames(1);
    EXPECT_FLOAT_EQ(level.player().Yaw(), yaw); // the stick's finger moved, nothing else

    Engine::Input::SetTouches({{2, {760, 400}, Engine::Touch::Phase::Moved}});
    level.Frames(1);
    EXPECT_NE(level.player().Yaw(), yaw); // a finger on the open screen looks around

    Engine::Input::SetTouches({{3, Centre("HUD/Buttons/Fire"), Engine::Touch::Phase::Began}});
    level.Frames(1);
    // Taken after the frame in which finger 3 lands, so the turn made by finger 2 is not counted.
    const float before = level.player().Yaw();
    Engine::Input::SetTouches(
        {{3, Centre("HUD/Buttons/Fire") + Engine::Vector2{30, 0}, Engine::Touch::Phase::Moved}});
    level.Frames(1);
    EXPECT_FLOAT_EQ(level.player().Yaw(), before); // it began over a button
}

} // namespace
