/*
 * Turns script commands into player input: pointer events on UI objects, and the pad, stick, view
 * and keys through LevelDriver. Tap and swipe find their object by name, check that a finger at
 * its centre would reach it, then send the input and yield, so that a frame passes before the next
 * command runs. The pad, stick, view and key steps return Step::Continue instead, so several in a
 * row act together on the same coming frame. `press` also leaves its key in pressed_, which
 * BeforeFrame empties.
 */
#include "app/automation/SceneQuery.h"
#include "app/automation/ScriptRunner.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"

using SceneQuery::Describe;
using SceneQuery::DescribeAll;
using SceneQuery::Find;

ScriptRunner::Step ScriptRunner::TapButton(const ScriptCommand& c, Engine::World& world,
                                           Engine::Button& button) {
    auto* rect = button.GetComponent<Engine::RectTransform>();
    if (!rect) return Fail(c, "the button has no rectangle on the screen: " + Describe(button.gameObject()));
    const Engine::Vector2 centre = rect->ScreenRect().Center();
    // The tap goes ahead only if the router would deliver a click here to this very button.
    // TopmostAt serves just to name what is in the way.
    if (Engine::PointerRouter::ClickTargetAt(world, centre) != &button) {
        Engine::GameObject* top = Engine::PointerRouter::TopmostAt(world, centre);
        return Fail(c,
                    top ? "covered by " + Describe(*top) : "its centre is off the screen or shows nothing");
    }
    // With a tap sender set, the tap goes out through it and nothing is queued here.
    if (tapSender_) {
        tapSender_(centre);
        return Step::Yield;
    }
    // Down has to be queued before Up, with the same pointer and point, for the pair to make a
    // click.
    world.QueuePointerEvent({Engine::PointerEvent::Kind::Down, kScriptPointer, centre});
    world.QueuePointerEvent({Engine::PointerEvent::Kind::Up, kScriptPointer, centre});
    return Step::Yield;
}

ScriptRunner::Step ScriptRunner::Tap(const ScriptCommand& c, World& world) {
    const auto found = Find(world, c.name);
    if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
    // Several objects may share the name. The first usable button is the one tapped; if it is
    // covered, the step fails without trying the others.
    for (auto* o : found)
        if (auto* b = o->GetComponent<Engine::Button>(); b && b->IsInteractable())
            return TapButton(c, world, *b);
    return Fail(c, "no active, interactable button; found " + DescribeAll(found));
}

// A finger goes down on the object's centre, moves by (dx, dy) canvas units in even steps and
// lifts, all in the next frame: what scrolls a list on a phone.
ScriptRunner::Step ScriptRunner::Swipe(const ScriptCommand& c, World& world) {
    const auto found = Find(world, c.name);
    if (found.empty()) return Fail(c, "no object named " + c.name + " in the scene");
    Engine::GameObject* object = nullptr;
    // Keeps the first match that is active and has a rectangle; later matches leave it unchanged.
    for (auto* o : found)
        if (o->ActiveInHierarchy() && o->GetComponent<Engine::RectTransform>()) object = object ? object : o;
    if (!object) return Fail(c, "no active object on the screen; found " + DescribeAll(found));
    const Engine::Vector2 from = object->GetComponent<Engine::RectTransform>()->ScreenRect().Center();
    Engine::GameObject* top = Engine::PointerRouter::TopmostAt(world, from);
    if (!top) return Fail(c, "its centre is off the screen or shows nothing");
    // A descendant on top is accepted, such as a row inside a list, because the finger still lands
    // within the object.
    if (top != object && !top->IsDescendantOf(*object)) return Fail(c, "covered by " + Describe(*top));
    const Engine::Vector2 by{static_cast<float>(c.amount), static_cast<float>(c.amount2)};
    constexpr int kSteps = 8;
    world.QueuePointerEvent({Engine::PointerEvent::Kind::Down, kScriptPointer, from});
    // The cast keeps i / kSteps from being an integer division, which would give 0 until the last
    // step. With by = (0, 400) the drags land 50, 100 and so on up to 400 units from the start,
    // and the finger lifts where the last drag ended.
    for (int i = 1; i <= kSteps; ++i)
        world.QueuePointerEvent(
            {Engine::PointerEvent::Kind::Drag, kScriptPointer, from + by * (static_cast<float>(i) / kSteps)});
    world.QueuePointerEvent({Engine::PointerEvent::Kind::Up, kScriptPointer, from + by});
    return Step::Yield;
}

ScriptRunner::Step ScriptRunner::Hold(const ScriptCommand& c, World& world) {
    auto* driver = Driver(world);
    // A missing driver and a refused button both end in NoPad; the && keeps a null driver from
    // being used.
    return driver && driver->HoldButton(c.button) ? Step::Continue : NoPad(c, world);
}

ScriptRunner::Step ScriptRunner::Release(const ScriptCommand& c, World& world) {
    auto* driver = Driver(world);
    return driver && driver->ReleaseButton(c.button) ? Step::Continue : NoPad(c, world);
}

ScriptRunner::Step ScriptRunner::NoPad(const ScriptCommand& c, World& world) {
    return Fail(c, "no button pad in scene " + world.ActiveScene().name);
}

ScriptRunner::Step ScriptRunner::Joystick(const ScriptCommand& c, World& world) {
    auto* driver = Driver(world);
    const Engine::Vector2 v{static_cast<float>(c.amount), static_cast<float>(c.amount2)};
    return driver && driver->SetJoystick(v) ? Step::Continue
                                            : Fail(c, "no joystick in scene " + world.ActiveScene().name);
}

ScriptRunner::Step ScriptRunner::Turn(const ScriptCommand& c, World& world) {
    auto* driver = Driver(world);
    return driver && driver->Turn(static_cast<float>(c.amount))
               ? Step::Continue
               : Fail(c, "no player in scene " + world.ActiveScene().name);
}

// Key is called on the class, so this step needs no player in the scene. The key is not put in
// pressed_, so BeforeFrame does not lift it.
ScriptRunner::Step ScriptRunner::KeyDown(const ScriptCommand& c, World&) {
    LevelDriver::Key(c.name, true);
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::KeyUp(const ScriptCommand& c, World&) {
    LevelDriver::Key(c.name, false);
    return Step::Continue;
}

ScriptRunner::Step ScriptRunner::Press(const ScriptCommand& c, World&) {
    // Down for the coming frame, up before the one after.
    LevelDriver::Key(c.name, true);
    // BeforeFrame lifts the keys listed here at its next call, even while another command is
    // waiting.
    pressed_.push_back(c.name);
    return Step::Continue;
}
