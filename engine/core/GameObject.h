#pragma once
// A scene object: name, active switch, transform, parent and children, tag, layer, components.
// The engine owns it; create one through World::CreateObject or a scene builder.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

class Component;
class ObjectTree;
class World;

struct Transform {
    Vector3 localPosition;
    Vector3 localEulerAngles; // degrees
    Vector3 localScale{1, 1, 1};
};

class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return *world_; }
    Transform transform;
    std::string tag = "Untagged";
    int layer = 0;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);

    GameObject* Parent() const { return parent_; }
    // Moves the object under a new parent (nullptr: a scene root). Local placement is kept.
    void SetParent(GameObject* parent);
    std::size_t ChildCount() const { return children_.size(); }
    GameObject& Child(std::size_t index) const { return *children_[index]; }
    std::vector<GameObject*> Children() const;
    // Finds a descendant by a path of names separated by '/', inactive ones included.
    GameObject* Find(std::string_view path) const;
    // Names from the root down, joined by '/'.
    std::string Path() const;
    bool IsDescendantOf(const GameObject& ancestor) const;

    // World position: the parents' positions and scales applied in order (no rotation).
    Vector3 Position() const;

    // Adds a component. On an object that is being destroyed the component is born dead: it is
    // returned (so the caller never holds a dangling reference) but no entry point runs.
    template <class T, class... A> T& AddComponent(A&&... args);
    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(AsObject(c.get())); t && t->IsAlive()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(AsObject(c.get())); t && t->IsAlive()) found.push_back(t);
        return found;
    }
    // This object and its ancestors, nearest first.
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // This object and its descendants, depth first; inactive descendants only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (auto* t : GetComponents<T>())
            out.push_back(t);
        for (const auto& child : children_)
            child->GetComponentsInChildren<T>(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class ObjectTree;
    static Object* AsObject(Component* component); // lets the templates work on an incomplete Component
    void Attach(std::unique_ptr<Component> component, unsigned frameSteps);

    World* world_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool persistent_ = false; // survives scene loads (roots only)
    bool destroyQueued_ = false;
    bool dying_ = false; // teardown has begun
    bool dead_ = false;
};

} // namespace Engine

// AddComponent and the component templates are defined beside Component.
#include "engine/core/Component.h"
