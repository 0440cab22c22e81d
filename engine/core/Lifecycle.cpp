// The component lifecycle, in one place: the object tree's side of it (ObjectTree.h); the frame
// loop that drives it each frame is World::Step (World.cpp).
//
// Order of entry points:
//   1. OnCreate  - once, when the component's object is first active in the hierarchy. When a
//                  scene loads or a template is instantiated, every object is built first and
//                  then activated root to leaves, so all creation steps of a scene run before any
//                  start step. Components that a builder adds to objects that already existed are
//                  activated with the rest, after the new objects.
//   2. OnEnable  - after OnCreate, and every time the component becomes active and enabled.
//   3. OnStart   - once, before the component's first update (at the start of the next frame, or
//                  right after its scene was built). A component whose destruction is already
//                  asked for (itself or an ancestor object) never starts: a duplicate that removes
//                  itself in its creation step does not get to initialise.
//   4. Each frame (World::Step): pending scene load, start steps, pointer events
//                  (engine/ui/PointerRouter.h), web requests, OnUpdate, delayed calls,
//                  routines, OnLateUpdate, end-of-frame routines, deferred destruction, freeing.
//                  Only components whose type overrides OnUpdate / OnLateUpdate are visited.
//   5. OnDisable - when it stops being active and enabled (object deactivated, component disabled,
//                  destruction). Deactivating the object also ends the component's routines;
//                  disabling only the component does not (its delayed calls go on in both cases).
//   6. OnDestroy - once, when destroyed, after OnDisable, if OnCreate ran. From the moment teardown
//                  begins no entry point of the component starts again, and components added to an
//                  object that is being torn down are born dead.
//   OnPause(bool) and OnQuit go to every active and enabled component when the host reports them.
//
// Every entry point runs guarded: an exception becomes an error line and the frame goes on.
// Lists are walked by index over snapshots or with holes, because any entry point may create,
// move, deactivate or destroy anything, itself included. Memory is freed only at the end of a
// frame, so an object that destroys itself immediately inside its own entry point is never freed
// under its caller.
#include "engine/core/Component.h"
#include "engine/core/EntryGuard.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <unordered_set>

namespace Engine {

void ObjectTree::CallEntry(Component& component, const char* entry, void (Component::*method)()) {
    RunGuarded(component, entry, [&] { (component.*method)(); });
}

void ObjectTree::OnComponentAttached(Component& c) {
    if (c.owner_->dying_ || c.owner_->dead_ || closing_) {
        // Born dead: it never enters the world's lists, so nothing can reach it after freeing.
        c.dying_ = true;
        c.dead_ = true;
        c.EndLife();
        if (!closing_)
            Log::Warning("A component was added to " + c.owner_->Name() +
                             " while it is being destroyed; it stays inert",
                         c.owner_);
        return;
    }
    components_.Add(c);
    if (building_)
        builtComponents_.emplace_back(&c);
    else
        RefreshActivation(c);
}

void ObjectTree::RefreshActivation(GameObject& object) {
    if (building_ || object.dying_ || object.dead_) return;
    // Snapshots: entry points may add, remove, move or destroy components and children. Each call
    // takes its snapshot at the end of the kept stacks and gives it back on return, so calls made
    // from its entry points (children, a SetActive in an OnEnable) stack above it, and switching
    // an object on or off allocates nothing once the stacks have grown. The stacks may move while
    // an entry point runs, so they are read by position.
    const std::size_t firstComponent = activationComponents_.size();
    const std::size_t firstChild = activationChildren_.size();
    struct Release {
        ObjectTree& tree;
        std::size_t components, children;
        ~Release() {
            tree.activationComponents_.resize(components);
            tree.activationChildren_.resize(children);
        }
    } release{*this, firstComponent, firstChild};
    for (const auto& c : object.components_)
        activationComponents_.emplace_back(c.get());
    for (const auto& child : object.children_)
        activationChildren_.emplace_back(child.get());
    const std::size_t endComponent = activationComponents_.size();
    const std::size_t endChild = activationChildren_.size();
    const Ref<GameObject> alive(&object);
    for (std::size_t i = firstComponent; i < endComponent; ++i) {
        if (!alive) return;
        if (Component* component = activationComponents_[i].Get(); component && component->owner_ == &object)
            RefreshActivation(*component);
    }
    for (std::size_t i = firstChild; i < endChild; ++i) {
        if (!alive) return;
        if (GameObject* o = activationChildren_[i].Get(); o && o->parent_ == &object) RefreshActivation(*o);
    }
}

void ObjectTree::RefreshActivation(Component& c) {
    if (building_ || c.dying_ || c.dead_ || !c.owner_ || c.owner_->dying_) return;
    const bool active = c.owner_->ActiveInHierarchy();
    if (active && !c.created_) {
        c.created_ = true;
        CallEntry(c, "OnCreate", &Component::OnCreate);
        if (c.dying_ || c.dead_) return;
    }
    const bool should = c.owner_->ActiveInHierarchy() && c.enabled_;
    if (should && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        CallEntry(c, "OnEnable", &Component::OnEnable);
        if (!c.dying_ && !c.dead_ && !c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    } else if (!should && c.enabledCalled_) {
        c.enabledCalled_ = false;
        CallEntry(c, "OnDisable", &Component::OnDisable);
    }
    // Routines live while the object is active, whether or not the component is enabled.
    if (!c.dying_ && !c.dead_ && !c.owner_->ActiveInHierarchy()) scheduler_.StopRoutines(c);
}

void ObjectTree::EndBuild() {
    if (--building_ > 0) return;
    auto built = std::move(built_);
    built_.clear();
    auto components = std::move(builtComponents_);
    builtComponents_.clear();
    std::unordered_set<const GameObject*> fresh;
    for (auto& object : built)
        if (object) fresh.insert(object.Get());
    // Activate from the top of each new subtree; RefreshActivation walks the children. An object
    // built under an object that was itself built (and maybe destroyed again) is reached from there.
    for (auto& object : built)
        if (object && !(object->parent_ && fresh.count(object->parent_))) RefreshActivation(*object);
    // Components added to objects that existed before the build; the rest are already done.
    for (auto& c : components)
        if (Component* component = c.Get()) RefreshActivation(*component);
}

bool ObjectTree::AwaitsDestruction(const Component& c) {
    if (c.destroyQueued_ || c.dying_) return true;
    for (const GameObject* o = c.owner_; o; o = o->parent_)
        if (o->destroyQueued_ || o->dying_) return true;
    return false;
}

void ObjectTree::RunQueuedStarts() {
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enabledCalled_) continue; // re-queued when enabled again
            if (AwaitsDestruction(*c)) continue;
            c->started_ = true;
            CallEntry(*c, "OnStart", &Component::OnStart);
        }
    }
}

void ObjectTree::DestroyQueuedPasses() {
    // Entry points that run during destruction may ask for more; those go in the same frame. The
    // bound only stops a component that keeps creating and destroying objects in its OnDestroy.
    for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& ref : queue)
            if (Object* target = ref.Get()) DestroyImmediate(target);
    }
}

void ObjectTree::TearDown(Component& c) {
    if (c.dying_ || c.dead_) return;
    c.dying_ = true;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        CallEntry(c, "OnDisable", &Component::OnDisable);
    }
    if (c.created_) CallEntry(c, "OnDestroy", &Component::OnDestroy);
    c.dead_ = true;
    scheduler_.StopRoutines(c);
    scheduler_.CancelScheduled(c);
    components_.Remove(c);
    c.EndLife();
}

void ObjectTree::TearDown(GameObject& object) {
    if (object.dying_ || object.dead_) return;
    object.dying_ = true;
    // Components first, then children; both from snapshots since OnDestroy may change the lists.
    std::vector<Ref<Component>> components;
    components.reserve(object.components_.size());
    for (const auto& c : object.components_)
        components.emplace_back(c.get());
    for (auto& c : components)
        if (Component* component = c.Get()) TearDown(*component);
    std::vector<Ref<GameObject>> children;
    for (const auto& child : object.children_)
        children.emplace_back(child.get());
    for (auto& child : children)
        if (GameObject* o = child.Get()) TearDown(*o);
    object.dead_ = true;
    object.EndLife();
}

void ObjectTree::DestroyImmediate(Object* target) {
    if (!target || AlreadyDestroyed(*target)) return;
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        if (object->dying_) return; // already on its way out (destroyed from its own OnDestroy)
        TearDown(*object);
        Release(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->dying_) return;
        TearDown(*component);
        auto& list = component->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
        if (it != list.end()) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
        }
    }
}

void ObjectTree::FreeGraveyards() {
    // Freed only here, between entry points, so that an object that destroyed itself inside one
    // of its own entry points is never freed under its caller.
    graveyard_.clear();
    componentGraveyard_.clear();
    components_.CloseHoles();
}

} // namespace Engine
