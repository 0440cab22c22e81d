#pragma once
// Routes the host's pointer events to the UI element under the pointer, inside the frame.
//
// Host side: World::QueuePointerEvent(event) at any time between frames. The world's next frame
// dispatches everything queued, in order, after the start steps and before the updates, each
// handler call guarded like an entry point (a throwing handler is an error line; the frame goes
// on); components that the handlers enabled start right after, in the same frame. A tap is a
// Down and an Up queued before the same frame.
//
// Routing:
//   - The element a position lands on is the topmost raycast target there: an active, enabled
//     Graphic (image, text) with raycastTarget set whose laid-out rectangle holds the position.
//     Higher Canvas sortingOrder is on top; within one order, later in the hierarchy (depth
//     first) is on top, as it is drawn. A CanvasGroup with blocksRaycasts off lets touches
//     through everything below it; a group with interactable off keeps the touch (it does not
//     pass through) but no handler at or below it hears it.
//   - Down goes to the first object from that element up to its root that has an active and
//     enabled component implementing PointerDownHandler (engine/ui/PointerHandlers.h); Drag and
//     Up, later, go to the drag and up handlers found the same way at the Down, wherever the
//     pointer is by then; Click goes to the click handler found at the Down when the Up lands on
//     an element with the same click handler. Buttons are click handlers.
//   - A press that has a drag handler and moves more than kClickSlop from where it went down is
//     a drag (a swipe over a scroll view's buttons, say), not a tap: its Up clicks nothing.
//   - Scroll (a mouse wheel) goes to the first scroll handler from the element under the pointer
//     up to its root, whatever is held.
//   - Drag and Up of a pointer that is not down are ignored; a second Down of a pointer that is
//     still down first lifts it (an Up without a click), since the host lost its Up.
//
// Components convert the pointer's position with RectTransform::ScreenToLocal, which can fail.
#include "engine/core/FramePump.h"
#include "engine/core/Object.h"
#include "engine/input/PointerEvent.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Engine {

class Component;
class GameObject;
class World;

class PointerRouter : public FramePump {
public:
    // In canvas units: about a finger's jitter on a phone.
    static constexpr float kClickSlop = 12;

    explicit PointerRouter(World& world) : world_(world) {}

    void Queue(const PointerEvent& event) { queued_.push_back(event); }
    // The world's frame calls this; events queued meanwhile wait for the next frame. Returns
    // whether there was anything to dispatch.
    bool Dispatch();
    bool Pump() override { return Dispatch(); }
    bool IsDown(int pointerId) const;
    // Whether a pointer that went down on this click target is still down (a button held).
    bool IsHolding(const Component& clickTarget) const;

    // The element a pointer at this screen position lands on, or nullptr (nothing there, or the
    // position is off the screen).
    static GameObject* TopmostAt(const World& world, Vector2 screen);
    // The component that a tap at this position would click, or nullptr.
    static Component* ClickTargetAt(const World& world, Vector2 screen);

private:
    struct Press {
        int pointerId = 0;
        Ref<Component> down, drag, up, click;
        Vector2 pressPosition, last;
        bool dragged = false; // moved past the slop with a drag handler: no click
    };
    void Down(const PointerEvent& event);
    void Drag(const PointerEvent& event);
    void Up(const PointerEvent& event);
    void Scroll(const PointerEvent& event);
    void Lift(const Press& press, Vector2 position, bool mayClick);
    Press* Find(int pointerId);

    World& world_;
    std::vector<PointerEvent> queued_, dispatching_;
    std::vector<Press> presses_;
};

} // namespace Engine
