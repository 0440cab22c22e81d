#pragma once
// The world's scene objects and the lifecycle of their components: the roots (each object owns
// its children and components), the component lists, the start queue, the destruction queue and
// the graveyards that keep destroyed memory until the frame's end, and the build batches during
// which new objects wait to be activated together. Lifecycle.cpp has the order of entry points.
#include "engine/core/ComponentLists.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Scheduler;
class World;

class ObjectTree {
public:
    // `world` is what new objects belong to; `scheduler` holds their components' delayed calls
    // and routines, which end with them.
    ObjectTree(World& world, Scheduler& scheduler);
    ~ObjectTree();
    ObjectTree(const ObjectTree&) = delete;
    ObjectTree& operator=(const ObjectTree&) = delete;

    // --- structure
    GameObject& CreateObject(std::string name, GameObject* parent);
    void DontDestroyOnLoad(GameObject& object);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    void RootObjects(std::vector<GameObject*>& out) const; // the living ones
    GameObject* FindObject(std::string_view path) const;
    // Moves a root out of the root list, or into it (GameObject::SetParent).
    void TakeRoot(GameObject& object, std::unique_ptr<GameObject>& out);
    void AdoptRoot(std::unique_ptr<GameObject> object);
    const ComponentLists& components() const { return components_; }

    // --- build batches: between Begin and the outermost End no creation step runs; End
    // activates what was built, root to leaves.
    void BeginBuild() { ++building_; }
    void EndBuild();

    // --- lifecycle
    void OnComponentAttached(Component& component);
    void RefreshActivation(GameObject& object);
    void RefreshActivation(Component& component);
    // This and the frame's destruction and freeing steps below run every frame, mostly with
    // nothing to do: that case is decided here, without a call.
    void RunStartSteps() {
        if (!startQueue_.empty()) RunQueuedStarts();
    }

    // --- destruction
    void Destroy(Object* target); // at the end of the frame
    void DestroyImmediate(Object* target);
    // Every root that does not survive scene loads, at once.
    void DestroySceneObjects();
    void DestroyQueued() {
        if (!destroyQueue_.empty()) DestroyQueuedPasses();
    }
    // Frees what was destroyed and closes the component lists' holes; between frames only.
    void FreeDestroyed() {
        if (!graveyard_.empty() || !componentGraveyard_.empty() || components_.HasHoles()) FreeGraveyards();
    }
    // Tears everything down for the world's end; components added from here on are born dead.
    void Close();

private:
    void RunQueuedStarts();
    void DestroyQueuedPasses();
    void FreeGraveyards();
    void TearDown(GameObject& object);
    void TearDown(Component& component);
    void Release(GameObject& object); // detaches and frees
    static void CallEntry(Component& component, const char* entry, void (Component::*method)());
    static bool AwaitsDestruction(const Component& component);
    // True, with a warning, for an object destroyed before: a second destruction does nothing.
    static bool AlreadyDestroyed(Object& target);

    World& world_;
    Scheduler& scheduler_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    ComponentLists components_;
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    int building_ = 0; // build batches under way
    std::vector<Ref<GameObject>> built_;
    std::vector<Ref<Component>> builtComponents_; // attached while a builder ran
    // The snapshots of the RefreshActivation calls under way, one range per call (Lifecycle.cpp).
    std::vector<Ref<Component>> activationComponents_;
    std::vector<Ref<GameObject>> activationChildren_;
    bool closing_ = false;
};

} // namespace Engine
