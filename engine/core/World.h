#pragma once
// The running world: the scene objects, the build list of scenes, the frame loop and time; its
// scheduler holds the delayed calls and routines. There is one world per process; hosts and tests
// create it, everything else reaches it through World::Get().
#include "engine/core/Component.h"
#include "engine/core/FramePump.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/input/PointerEvent.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

class PointerRouter;
class World;
// Builds a scene's objects. Components added here get their creation steps only after the whole
// scene has been built.
using SceneBuilder = std::function<void(World&)>;
// Builds an instance of an object template under a parent (nullptr: a scene root).
using TemplateBuilder = std::function<GameObject&(World&, GameObject* parent)>;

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
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame. Asking twice is harmless; destroying what is already
    // destroyed logs a warning and does nothing else.
    void Destroy(Object* target);
    // At once: entry points run now and references read as empty when this returns.
    void DestroyImmediate(Object* target);
    void DontDestroyOnLoad(GameObject& object);
    std::vector<GameObject*> RootObjects() const;
    // The same into a list the caller keeps (emptied first), for walks made every frame.
    void RootObjects(std::vector<GameObject*>& out) const;
    // An object by path from a root ("Canvas/Shop/Buy"); inactive objects included.
    GameObject* FindObject(std::string_view path) const;
    template <class T> T* FindObjectOfType() const {
        for (const auto& root : roots_)
            if (auto* t = root->GetComponentInChildren<T>(false)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> found;
        for (const auto& root : roots_)
            root->GetComponentsInChildren<T>(found, includeInactive);
        return found;
    }

    // --- templates
    static void RegisterTemplate(const std::string& name, TemplateBuilder builder);
    static bool HasTemplate(const std::string& name);
    // Creates an instance; nullptr (with an error line) when no such template exists.
    GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr);

    // --- scenes
    void RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder);
    int SceneCount() const { return static_cast<int>(scenes_.size()); }
    bool HasScene(int buildIndex) const;
    int BuildIndexOf(const std::string& name) const; // -1 when unknown
    // Replaces the current scene at the start of the next frame. Unknown scenes log an error.
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    const SceneInfo& ActiveScene() const { return active_; }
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
    float deltaTime() const { return deltaTime_; } // this frame, scaled by the time scale
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double gameTime() const { return gameTime_; } // since start, scaled
    double realTime() const { return realTime_; } // since start, unscaled
    long long frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    // 0 freezes game time (delays, routines); a negative or non-finite scale is refused with a
    // warning and the old one stays. Returns whether the scale was taken.
    bool SetTimeScale(float scale);

    // --- delayed calls and routines (Component forwards there)
    Scheduler& scheduler() { return scheduler_; }
    const Scheduler& scheduler() const { return scheduler_; }
    std::size_t RoutineCount() const { return scheduler_.RoutineCount(); }

    // Called by GameObject and Component when their state changes.
    void OnComponentAttached(Component& component);
    void RefreshActivation(GameObject& object);
    void RefreshActivation(Component& component);

private:
    friend class GameObject;
    void TakeRoot(GameObject& object, std::unique_ptr<GameObject>& out);
    void AdoptRoot(std::unique_ptr<GameObject> object);
    void BeginBuild();
    void EndBuild();

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };

    void ApplyPendingLoad();
    void RunStartSteps();
    void RunUpdates();
    void RunLateUpdates();
    // One per-frame walk over `walkers`, calling `Entry` of each started, enabled component.
    template <void (Component::*Entry)()>
    static void RunPass(const std::vector<Component*>& walkers, const char* entry);
    void DestroyQueued();
    void FreeDestroyed();
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    void Release(GameObject& object); // detaches and frees
    void CallEntry(Component& component, const char* entry, void (Component::*method)());
    static bool AwaitsDestruction(const Component& component);

    std::vector<std::unique_ptr<GameObject>> roots_;
    // Every attached, not torn-down component, and those of them that have per-frame steps. Holes
    // are nullptr and are closed between frames, so the lists may be walked by index while entry
    // points add and destroy components.
    std::vector<Component*> components_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Component>> builtComponents_; // attached while a builder ran
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    std::map<int, SceneEntry> scenes_;
    SceneInfo active_;
    int pendingLoad_ = -1;
    int building_ = 0; // a scene or template builder is running: creation steps wait
    std::vector<Ref<GameObject>> built_;
    // The snapshots of the RefreshActivation calls under way, one range per call (Lifecycle.cpp).
    std::vector<Ref<Component>> activationComponents_;
    std::vector<Ref<GameObject>> activationChildren_;
    std::size_t holes_ = 0;
    bool closing_ = false; // the world is being destroyed
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    double gameTime_ = 0;
    double realTime_ = 0;
    float timeScale_ = 1;
    long long frameCount_ = 0;
    Scheduler scheduler_;
    // The pointer router, made by the UI layer at first use (hence the pump's type here).
    mutable std::unique_ptr<FramePump> pointers_;
    std::vector<void (*)()> pumps_;
};

} // namespace Engine
