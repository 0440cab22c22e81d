#pragma once
// The running world: the frame loop over the world's parts, and the facade everything else uses.
// Its parts: the object tree (the scene objects and their components' lifecycle), the scene
// registry (the build list, the active scene, a pending load), the frame clock, and the scheduler
// (delayed calls and routines). There is one world per process; hosts and tests create it,
// everything else reaches it through World::Get().
#include "engine/core/Component.h"
#include "engine/core/FrameClock.h"
#include "engine/core/FramePump.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplates.h"
#include "engine/core/ObjectTree.h"
#include "engine/core/SceneRegistry.h"
#include "engine/core/Scheduler.h"
#include "engine/input/PointerEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class PointerRouter;

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The live world; only valid while one exists.
    static World& Get();
    static World* Current();

    // --- objects
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr) {
        return tree_.CreateObject(std::move(name), parent);
    }
    // Deferred to the end of the frame. Asking twice is harmless; destroying what is already
    // destroyed logs a warning and does nothing else.
    void Destroy(Object* target) { tree_.Destroy(target); }
    // At once: entry points run now and references read as empty when this returns.
    void DestroyImmediate(Object* target) { tree_.DestroyImmediate(target); }
    void DontDestroyOnLoad(GameObject& object) { tree_.DontDestroyOnLoad(object); }
    std::vector<GameObject*> RootObjects() const;
    // The same into a list the caller keeps (emptied first), for walks made every frame.
    void RootObjects(std::vector<GameObject*>& out) const { tree_.RootObjects(out); }
    // An object by path from a root ("Canvas/Shop/Buy"); inactive objects included.
    GameObject* FindObject(std::string_view path) const { return tree_.FindObject(path); }
    template <class T> T* FindObjectOfType() const {
        for (const auto& root : tree_.roots())
            if (auto* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : tree_.roots())
            root->GetComponentsInChildren<T>(found, includeInactive);
        return found;
    }

    // --- templates
    static void RegisterTemplate(const std::string& name, TemplateBuilder builder) {
        ObjectTemplates::Register(name, std::move(builder));
    }
    static bool HasTemplate(const std::string& name) { return ObjectTemplates::Has(name); }
    // Creates an instance; nullptr (with an error line) when no such template exists.
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);

    // --- scenes
    void RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder) {
        scenes_.Register(buildIndex, name, std::move(builder));
    }
    int SceneCount() const { return scenes_.Count(); }
    bool HasScene(int buildIndex) const { return scenes_.Has(buildIndex); }
    int BuildIndexOf(const std::string& name) const { return scenes_.BuildIndexOf(name); } // -1 when unknown
    // Replaces the current scene at the start of the next frame. Unknown scenes log an error.
    void LoadScene(int buildIndex) { scenes_.RequestLoad(buildIndex); }
    void LoadScene(const std::string& name) { scenes_.RequestLoad(name); }
    const SceneInfo& ActiveScene() const { return scenes_.active(); }
    // Loads a scene right now (hosts use it for the first scene).
    void LoadSceneNow(int buildIndex);

    // --- frame
    // One frame of `delta` real seconds: pending scene load, start steps, pointer events, updates,
    // delayed calls, routines, late updates, end-of-frame routines, deferred destruction
    // (Lifecycle.cpp has the details). A negative or non-finite delta counts as 0.
    void Step(float delta);
    void SendPause(bool paused);
    // Pointer input from the host, dispatched inside the next frame to the UI element under the
    // pointer (engine/ui/PointerRouter.h has the rules). The router is the UI layer's: these
    // three are defined there, and make it at first use.
    void QueuePointerEvent(const PointerEvent& event);
    PointerRouter& pointers();
    const PointerRouter& pointers() const;
    // A step of a layer above the core for every frame after the pointer events, in the order
    // added; adding the same step again does nothing. The web requests add theirs when one starts.
    void AddPump(void (*pump)());
    void SendQuit();

    // --- time: advanced by Step; only the time scale is set from outside.
    const FrameClock& clock() const { return clock_; }
    float deltaTime() const { return clock_.deltaTime(); } // this frame, scaled by the time scale
    float unscaledDeltaTime() const { return clock_.unscaledDeltaTime(); }
    double gameTime() const { return clock_.gameTime(); } // since start, scaled
    double realTime() const { return clock_.realTime(); } // since start, unscaled
    long long frameCount() const { return clock_.frameCount(); }
    float timeScale() const { return clock_.timeScale(); }
    // 0 freezes game time (delays, routines); a negative or non-finite scale is refused with a
    // warning and the old one stays. Returns whether the scale was taken.
    bool SetTimeScale(float scale) { return clock_.SetTimeScale(scale); }

    // --- delayed calls and routines (Component forwards there)
    Scheduler& scheduler() { return scheduler_; }
    const Scheduler& scheduler() const { return scheduler_; }
    std::size_t RoutineCount() const { return scheduler_.RoutineCount(); }

    // Called by GameObject and Component when their state changes.
    void OnComponentAttached(Component& component) { tree_.OnComponentAttached(component); }
    void RefreshActivation(GameObject& object) { tree_.RefreshActivation(object); }
    void RefreshActivation(Component& component) { tree_.RefreshActivation(component); }

private:
    friend class GameObject;
    void TakeRoot(GameObject& object, std::unique_ptr<GameObject>& out) { tree_.TakeRoot(object, out); }
    void AdoptRoot(std::unique_ptr<GameObject> object) { tree_.AdoptRoot(std::move(object)); }

    // One per-frame walk over `walkers`, calling `Entry` of each started, enabled component.
    template <void (Component::*Entry)()>
    static void RunPass(const std::vector<Component*>& walkers, const char* entry);

    // Declared in this order so that the scheduler reads the clock and the tree reaches the
    // scheduler for as long as either lives.
    FrameClock clock_;
    Scheduler scheduler_;
    ObjectTree tree_;
    SceneRegistry scenes_;
    // The pointer router, made by the UI layer at first use (hence the pump's type here).
    mutable std::unique_ptr<FramePump> pointers_;
    std::vector<void (*)()> pumps_;
};

} // namespace Engine
