// The component lifecycle, in one place.
//
// Order of entry points:
//   1. OnCreate  - once, when the component's object is first active in the hierarchy. When a
//                  scene loads or a template is instantiated, every object is built first and
//                  then activated root to leaves, so all creation steps of a scene run before any
//                  start step.
//   2. OnEnable  - after OnCreate, and every time the component becomes active and enabled.
//   3. OnStart   - once, before the component's first update (at the start of the next frame, or
//                  right after its scene was built).
//   4. OnUpdate, routines and delayed calls, OnLateUpdate, end-of-frame routines - every frame.
//   5. OnDisable - when it stops being active and enabled (object deactivated, component disabled,
//                  destruction). Deactivating the object also ends the component's routines.
//   6. OnDestroy - once, when destroyed, after OnDisable, if OnCreate ran.
//   OnPause(bool) and OnQuit go to every active and enabled component when the host reports them.
//
// Every entry point runs inside CallEntry: an exception becomes an error line and the frame goes on.
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <exception>
#include <unordered_set>

namespace Engine {

void World::CallEntry(Component& component, const char* entry, void (Component::*method)()) {
    try {
        (component.*method)();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + entry + ": " + e.what(), &component);
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + entry, &component);
    }
}

void World::OnComponentAttached(Component& component) {
    components_.push_back(&component);
    if (!building_) RefreshActivation(component);
}

void World::RefreshActivation(GameObject& object) {
    if (building_ || object.dead_) return;
    const Ref<GameObject> alive(&object);
    for (std::size_t i = 0; i < object.components_.size() && alive; ++i)
        RefreshActivation(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size() && alive; ++i)
        RefreshActivation(*object.children_[i]);
}

void World::RefreshActivation(Component& c) {
    if (building_ || c.dead_ || !c.owner_) return;
    const bool active = c.owner_->ActiveInHierarchy();
    if (active && !c.created_) {
        c.created_ = true;
        CallEntry(c, "OnCreate", &Component::OnCreate);
        if (c.dead_) return;
    }
    const bool should = c.owner_->ActiveInHierarchy() && c.enabled_;
    if (should && !c.enabledCalled_) {
        c.enabledCalled_ = true;
        CallEntry(c, "OnEnable", &Component::OnEnable);
        if (!c.dead_ && !c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    } else if (!should && c.enabledCalled_) {
        c.enabledCalled_ = false;
        CallEntry(c, "OnDisable", &Component::OnDisable);
        if (!c.dead_ && !c.owner_->ActiveInHierarchy()) StopRoutines(c);
    }
}

void World::BeginBuild() { ++building_; }

void World::EndBuild() {
    if (--building_ > 0) return;
    auto built = std::move(built_);
    built_.clear();
    std::unordered_set<const GameObject*> fresh;
    for (auto& object : built) fresh.insert(object.Get());
    // Activate from the top of each new subtree; RefreshActivation walks the children.
    for (auto& object : built)
        if (object && !fresh.count(object->parent_)) RefreshActivation(*object);
}

void World::RunStartSteps() {
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->enabledCalled_) continue; // re-queued when enabled again
            c->started_ = true;
            CallEntry(*c, "OnStart", &Component::OnStart);
        }
    }
}

void World::Step(float delta) {
    ApplyPendingLoad();
    unscaledDeltaTime = delta;
    deltaTime = delta * timeScale;
    gameTime += deltaTime;
    realTime += delta;
    RunStartSteps();

    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_ && c->started_) CallEntry(*c, "OnUpdate", &Component::OnUpdate);
    }
    RunDueCalls();
    ResumeRoutines(false);
    for (std::size_t i = 0, n = components_.size(); i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_ && c->started_) CallEntry(*c, "OnLateUpdate", &Component::OnLateUpdate);
    }
    ResumeRoutines(true);

    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& ref : queue)
        if (Object* target = ref.Get()) DestroyImmediate(target);
    FreeDestroyed();
    ++frameCount;
}

void World::SendPause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (!c || !c->enabledCalled_) continue;
        try {
            c->OnPause(paused);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in OnPause: ") + e.what(), c);
        }
    }
    if (paused) KeyValueStore::Save();
}

void World::SendQuit() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_) CallEntry(*c, "OnQuit", &Component::OnQuit);
    }
    KeyValueStore::Save();
}

void World::TearDown(Component& c) {
    if (c.dead_) return;
    if (c.enabledCalled_) {
        c.enabledCalled_ = false;
        CallEntry(c, "OnDisable", &Component::OnDisable);
    }
    if (c.created_) CallEntry(c, "OnDestroy", &Component::OnDestroy);
    c.dead_ = true;
    StopRoutines(c);
    CancelScheduled(c);
    auto it = std::find(components_.begin(), components_.end(), &c);
    if (it != components_.end()) {
        *it = nullptr;
        ++holes_;
    }
    c.EndLife();
}

void World::TearDown(GameObject& object) {
    if (object.dead_) return;
    for (std::size_t i = 0; i < object.components_.size(); ++i) TearDown(*object.components_[i]);
    for (std::size_t i = 0; i < object.children_.size(); ++i) TearDown(*object.children_[i]);
    object.dead_ = true;
    object.EndLife();
}

void World::DestroyImmediate(Object* target) {
    if (!target || !target->IsAlive()) return; // destroying twice does no harm
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        TearDown(*object);
        Release(*object);
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        TearDown(*component);
        auto& list = component->owner_->components_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; });
        if (it != list.end()) {
            componentGraveyard_.push_back(std::move(*it));
            list.erase(it);
        }
    }
}

void World::FreeDestroyed() {
    // Freed only here, between entry points, so that an object that destroyed itself inside one
    // of its own entry points is never freed under its caller.
    graveyard_.clear();
    componentGraveyard_.clear();
    if (holes_ > 0) {
        components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
        holes_ = 0;
    }
}

} // namespace Engine
