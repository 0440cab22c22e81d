#include "engine/core/World.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EntryGuard.h"
#include "engine/core/FolderSyncBatch.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace Engine {
namespace {
struct CurrentWorld : ContextPart {
    World* world = nullptr;
};
World*& CurrentSlot() {
    return EngineContext::Current().Part<CurrentWorld>(EngineContext::Slot::World).world;
}
} // namespace

World::World() : scheduler_(clock_), tree_(*this, scheduler_) {
    if (World*& current = CurrentSlot())
        Log::Error("A second world was created; the first one stays current");
    else
        current = this;
}

World::~World() {
    tree_.Close();
    scheduler_.Clear();
    tree_.FreeDestroyed();
    if (World*& current = CurrentSlot(); current == this) current = nullptr;
}

World& World::Get() { return *CurrentSlot(); }
World* World::Current() { return CurrentSlot(); }

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> list;
    tree_.RootObjects(list);
    return list;
}

GameObject* World::Instantiate(const std::string& templateName, GameObject* parent) {
    const TemplateBuilder* builder = ObjectTemplates::Find(templateName);
    if (!builder) {
        Log::Error("No object template named " + templateName);
        return nullptr;
    }
    tree_.BeginBuild();
    GameObject* made = nullptr;
    try {
        made = &(*builder)(*this, parent);
    } catch (const std::exception& e) {
        Log::Error("Template " + templateName + " failed: " + e.what());
    }
    tree_.EndBuild();
    return made;
}

void World::LoadSceneNow(int buildIndex) {
    const SceneRegistry::Entry* scene = scenes_.Find(buildIndex);
    if (!scene) return;
    tree_.DestroySceneObjects();
    scenes_.SetActive(buildIndex, scene->name);
    const std::string& name = scenes_.active().name;
    Log::Info("Scene loaded: " + name + " (build index " + std::to_string(buildIndex) + ")");
    tree_.BeginBuild();
    try {
        scene->builder(*this);
    } catch (const std::exception& e) {
        Log::Error("Scene " + name + " failed to build: " + e.what());
    }
    tree_.EndBuild();
    tree_.RunStartSteps();
}

// --- the frame loop

void World::AddPump(void (*pump)()) {
    if (pump && std::find(pumps_.begin(), pumps_.end(), pump) == pumps_.end()) pumps_.push_back(pump);
}

// The per-frame walks are the engine's hottest code: one try block per walk (free unless
// something throws), a direct virtual call, and a restart after the failing component.
template <void (Component::*Entry)()>
void World::RunPass(const std::vector<Component*>& walkers, const char* entry) {
    std::size_t i = 0;
    const std::size_t n = walkers.size(); // components added during the walk wait for their start
    while (i < n) {
        try {
            for (; i < n; ++i) {
                Component* c = walkers[i];
                if (c && c->enabledCalled_ && c->started_) (c->*Entry)();
            }
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in ") + entry + ": " + e.what(), walkers[i]);
            ++i;
        } catch (...) {
            Log::Error(std::string("Unknown exception in ") + entry, walkers[i]);
            ++i;
        }
    }
}

void World::Step(float delta) {
    // A host that hands over a negative or broken delta must not run time backwards or poison it.
    if (!std::isfinite(delta) || delta < 0) delta = 0;

    if (const int load = scenes_.TakePendingLoad(); load >= 0) LoadSceneNow(load);
    clock_.BeginFrame(delta);
    tree_.RunStartSteps();
    // Input after the start steps, so nothing hears a pointer before its start; what a click
    // opened starts right after, before its first update, as if it had been open all along.
    if (pointers_ && pointers_->Pump()) tree_.RunStartSteps();
    // Then the other layers' steps: answers to web requests that arrived since the last frame are
    // visible to this frame's updates and routines.
    for (std::size_t i = 0; i < pumps_.size(); ++i)
        pumps_[i]();

    const ComponentLists& components = tree_.components();
    if (!components.updaters().empty()) RunPass<&Component::OnUpdate>(components.updaters(), "OnUpdate");
    scheduler_.RunDueCalls();
    scheduler_.ResumeRoutines(false);
    if (!components.lateUpdaters().empty())
        RunPass<&Component::OnLateUpdate>(components.lateUpdaters(), "OnLateUpdate");
    scheduler_.ResumeRoutines(true);

    tree_.DestroyQueued();
    tree_.FreeDestroyed();
    clock_.EndFrame();
}

// The managers save on a pause and at the quit, each its own file: the folder is synced once for
// all of them (FolderSyncBatch), each file's content still before it replaces the old one.
void World::SendPause(bool paused) {
    const FolderSyncBatch batch;
    if (auto* recorder = InputRecorder::Current()) recorder->Pause(paused);
    const std::vector<Component*>& all = tree_.components().all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Component* c = all[i];
        if (c && c->enabledCalled_) RunGuarded(*c, "OnPause", [&] { c->OnPause(paused); });
    }
    if (paused) KeyValueStore::Save();
}

void World::SendQuit() {
    const FolderSyncBatch batch;
    const std::vector<Component*>& all = tree_.components().all();
    for (std::size_t i = 0; i < all.size(); ++i) {
        Component* c = all[i];
        if (c && c->enabledCalled_) RunGuarded(*c, "OnQuit", [&] { c->OnQuit(); });
    }
    KeyValueStore::Save();
}

// --- time facade

namespace detail {
double GameTimeNow() { return CurrentSlot() ? CurrentSlot()->gameTime() : 0; }
double RealTimeNow() { return CurrentSlot() ? CurrentSlot()->realTime() : 0; }
long long FrameNow() { return CurrentSlot() ? CurrentSlot()->frameCount() : 0; }
} // namespace detail

float Time::deltaTime() { return CurrentSlot() ? CurrentSlot()->deltaTime() : 0; }
float Time::unscaledDeltaTime() { return CurrentSlot() ? CurrentSlot()->unscaledDeltaTime() : 0; }
double Time::time() { return CurrentSlot() ? CurrentSlot()->gameTime() : 0; }
double Time::realtimeSinceStartup() { return CurrentSlot() ? CurrentSlot()->realTime() : 0; }
float Time::timeScale() { return CurrentSlot() ? CurrentSlot()->timeScale() : 1; }
bool Time::SetTimeScale(float scale) { return CurrentSlot() && CurrentSlot()->SetTimeScale(scale); }
long long Time::frameCount() { return CurrentSlot() ? CurrentSlot()->frameCount() : 0; }

} // namespace Engine
