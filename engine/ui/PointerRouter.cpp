/*
 * Turns queued pointer events into handler calls. Dispatch hands each event to the method for its
 * kind; Down and Scroll search the scene for the element hit, and Down stores the handlers it
 * finds in a Press that later Drag and Up events of the same pointer reuse. Send makes the calls
 * and checks its target each time. Handlers may change the scene or the list of presses, so what
 * is still needed is copied out and the list updated before one is called.
 */
#include "engine/ui/PointerRouter.h"

#include "engine/core/EntryGuard.h"
#include "engine/core/World.h"
#include "engine/input/InputRecorder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

struct Hit {
    GameObject* object = nullptr;
    int order = 0;
    long index = -1;
};

bool IsRaycastTarget(const GameObject& object) {
    for (const auto& c : object.Components())
        if (auto* g = dynamic_cast<const Graphic*>(c.get()); g && g->raycastTarget && g->IsActiveAndEnabled())
            return true;
    return false;
}

// Depth first in drawing order; `index` counts visited objects so that later ones win ties.
void Visit(GameObject& object, int order, Vector2 at, long& index, Hit& best) {
    if (!object.ActiveSelf() || !object.IsAlive()) return;
    // A nested canvas replaces the order for its whole subtree rather than adding to it; `order`
    // is passed by value, so siblings keep theirs.
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled())
        order = canvas->sortingOrder;
    if (auto* group = object.GetComponent<CanvasGroup>(); group && group->enabled() && !group->blocksRaycasts)
        return; // the group and everything inside it let touches through
    ++index;
    // Order decides first, then index: order 1 at index 3 beats order 0 at index 9. Children are
    // visited even when the parent is missed, so a child that sticks out of its parent can still
    // be hit.
    if (IsRaycastTarget(object))
        if (auto* rect = object.GetComponent<RectTransform>(); rect && rect->ScreenRect().Contains(at))
            if (!best.object || order > best.order || (order == best.order && index > best.index))
                best = Hit{&object, order, index};
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        Visit(object.Child(i), order, at, index, best);
}

bool InsideForbiddingGroup(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return true;
    return false;
}

// The nearest component from `hit` up to its root that implements H.
template <class H> Component* HandlerFor(GameObject* hit) {
    // One forbidding group anywhere between the hit and its root silences the whole path,
    // including handlers above that group.
    if (!hit || InsideForbiddingGroup(*hit)) return nullptr;
    for (GameObject* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return c.get();
    return nullptr;
}

template <class H>
void Send(const Ref<Component>& target, const char* entry, void (H::*method)(const PointerData&),
          const PointerData& data) {
    // The target may have been found at an earlier event, so whether it still exists and is
    // enabled is asked again here.
    Component* c = target.Get();
    if (!c || !c->IsActiveAndEnabled()) return;
    // The cast to a reference throws if the component does not implement H; callers pass targets
    // that HandlerFor found for the same H.
    RunGuarded(*c, entry, [&] { (dynamic_cast<H&>(*c).*method)(data); });
}

bool Finite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

} // namespace

GameObject* PointerRouter::TopmostAt(const World& world, Vector2 screen) {
    // Measured in the canvas size, so a position in the bars beside a letterboxed canvas hits
    // nothing.
    const Rect bounds{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (!Finite(screen) || !bounds.Contains(screen)) return nullptr;
    Hit best;
    long index = 0;
    // All roots share one index, so among equal orders a later root wins over an earlier one.
    for (GameObject* root : world.RootObjects())
        Visit(*root, 0, screen, index, best);
    return best.object;
}

Component* PointerRouter::ClickTargetAt(const World& world, Vector2 screen) {
    return HandlerFor<PointerClickHandler>(TopmostAt(world, screen));
}

// The world's side of pointer input, kept in this layer so that the core need not know the router.
PointerRouter& World::pointers() {
    // Made on first use. The cast below holds only while nothing but a PointerRouter is stored in
    // `pointers_`.
    if (!pointers_) pointers_ = std::make_unique<PointerRouter>(*this);
    return static_cast<PointerRouter&>(*pointers_);
}
const PointerRouter& World::pointers() const { return const_cast<World&>(*this).pointers(); }

void World::QueuePointerEvent(const PointerEvent& event) {
    if (auto* recorder = InputRecorder::Current()) recorder->Pointer(event);
    pointers().Queue(event);
}

bool PointerRouter::Dispatch() {
    if (queued_.empty()) return false;
    // Swapped, not moved, so both lists keep their memory from frame to frame.
    std::swap(queued_, dispatching_);
    // Events that handlers queue go to the other list, so this loop's iterators stay valid.
    for (const PointerEvent& event : dispatching_) {
        switch (event.kind) {
        case PointerEvent::Kind::Down:
            Down(event);
            break;
        case PointerEvent::Kind::Drag:
            Drag(event);
            break;
        case PointerEvent::Kind::Up:
            Up(event);
            break;
        case PointerEvent::Kind::Scroll:
            Scroll(event);
            break;
        }
    }
    // The next swap hands this list to `queued_`; left full, it would dispatch the old events
    // again.
    dispatching_.clear();
    return true;
}

bool PointerRouter::IsDown(int pointerId) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& p) { return p.pointerId == pointerId; });
}

bool PointerRouter::IsHolding(const Component& clickTarget) const {
    return std::any_of(presses_.begin(), presses_.end(),
                       [&](const Press& p) { return p.click.Get() == &clickTarget; });
}

// The result points into `presses_`, so adding or erasing a press makes it invalid.
PointerRouter::Press* PointerRouter::Find(int pointerId) {
    for (Press& p : presses_)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

void PointerRouter::Down(const PointerEvent& event) {
    if (Press* held = Find(event.pointerId)) {
        // Copied and erased first, since the up handler called by Lift may change `presses_`.
        // Lifting at the last known position gives a delta of zero.
        const Press lost = *held;
        presses_.erase(presses_.begin() + (held - presses_.data()));
        Lift(lost, lost.last, false);
    }
    // Without a hit the press is still recorded, with empty targets, so that IsDown reports the
    // pointer.
    GameObject* hit = Finite(event.position) ? TopmostAt(world_, event.position) : nullptr;
    Press press;
    press.pointerId = event.pointerId;
    press.pressPosition = press.last = event.position;
    press.down = HandlerFor<PointerDownHandler>(hit);
    press.drag = HandlerFor<PointerDragHandler>(hit);
    press.up = HandlerFor<PointerUpHandler>(hit);
    press.click = HandlerFor<PointerClickHandler>(hit);
    // Stored before the call, so the handler already sees the pointer as down; the call below uses
    // the local copy.
    presses_.push_back(press);
    const PointerData data{event.pointerId, event.position, event.position, {}};
    Send(press.down, "OnPointerDown", &PointerDownHandler::OnPointerDown, data);
}

void PointerRouter::Drag(const PointerEvent& event) {
    Press* press = Find(event.pointerId);
    if (!press || !Finite(event.position)) return;
    // Taken before `last` moves on, or the delta would be zero.
    const PointerData data{event.pointerId, event.position, press->pressPosition,
                           event.position - press->last};
    press->last = event.position;
    // Measured from the press point, not from the last event, so slow drags count too: from (100,
    // 100), a move to (110, 100) is 10 and still a tap, one to (109, 109) is about 12.7 and a
    // drag. The flag stays set if the pointer comes back.
    if (press->drag && (event.position - press->pressPosition).Length() > kClickSlop) press->dragged = true;
    const Ref<Component> target = press->drag; // the handler may lift or add pointers
    Send(target, "OnPointerDrag", &PointerDragHandler::OnPointerDrag, data);
}

void PointerRouter::Up(const PointerEvent& event) {
    Press* held = Find(event.pointerId);
    if (!held) return;
    const Press press = *held;
    presses_.erase(presses_.begin() + (held - presses_.data()));
    // An Up without a usable position still has to release the handler, so it falls back to the
    // last one known.
    Lift(press, Finite(event.position) ? event.position : press.last, true);
}

void PointerRouter::Scroll(const PointerEvent& event) {
    if (!Finite(event.position) || !Finite(event.scroll)) return;
    const Ref<Component> target(HandlerFor<PointerScrollHandler>(TopmostAt(world_, event.position)));
    // There is no press here, so the press position repeats the current one and `delta` carries
    // the wheel's distance.
    const PointerData data{event.pointerId, event.position, event.position, event.scroll};
    Send(target, "OnPointerScroll", &PointerScrollHandler::OnPointerScroll, data);
}

void PointerRouter::Lift(const Press& press, Vector2 position, bool mayClick) {
    const PointerData data{press.pointerId, position, press.pressPosition, position - press.last};
    Send(press.up, "OnPointerUp", &PointerUpHandler::OnPointerUp, data);
    if (!mayClick || !press.click || press.dragged) return;
    // The up handler may have changed the scene, so the element under the pointer is found now.
    if (HandlerFor<PointerClickHandler>(TopmostAt(world_, position)) == press.click.Get())
        Send(press.click, "OnPointerClick", &PointerClickHandler::OnPointerClick, data);
}

} // namespace Engine
