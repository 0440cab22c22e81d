/*
 * Keeps the scene tree, in which a parent's children_ own their objects and the world holds the
 * roots. Reparenting moves that ownership from one list to the other, while activity, paths and
 * positions are derived by walking the parent_ pointers. A change of active switch, parent or
 * components is passed on to the World after the object's own fields are set.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>

namespace Engine {

GameObject::GameObject(World& world, std::string name) : Object(std::move(name)), world_(&world) {}
GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return !dead_;
}

void GameObject::SetActive(bool active) {
    // Objects in teardown keep their switch, and setting the present value again triggers no
    // refresh.
    if (activeSelf_ == active || dead_ || dying_) return;
    activeSelf_ = active;
    world_->RefreshActivation(*this);
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> list;
    list.reserve(children_.size());
    for (const auto& c : children_)
        list.push_back(c.get());
    return list;
}

bool GameObject::IsDescendantOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_)
        if (o == &ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* parent) {
    if (parent == parent_ || parent == this || dead_ || dying_) return;
    if (parent && (parent->dead_ || parent->dying_)) {
        // Its subtree would be freed with the parent while references to it still read as alive.
        Log::Warning("GameObject::SetParent: " + parent->Name() + " is being destroyed; " + Name() +
                         " stays where it is",
                     this);
        return;
    }
    if (parent && parent->IsDescendantOf(*this)) {
        Log::Error("GameObject::SetParent would make " + Name() + " its own ancestor", this);
        return;
    }
    // Holds the object while it is in neither list; without it the erase would destroy the object
    // and its subtree.
    std::unique_ptr<GameObject> self;
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
        if (it != list.end()) {
            self = std::move(*it);
            list.erase(it);
        }
    };
    // parent_ still names the old owner here, so it must change after the object has been taken
    // out.
    if (parent_)
        take(parent_->children_);
    else
        world_->TakeRoot(*this, self);
    if (!self) return;
    parent_ = parent;
    persistent_ = false;
    if (parent)
        parent->children_.push_back(std::move(self));
    else
        world_->AdoptRoot(std::move(self));
    world_->RefreshActivation(*this);
}

// Follows the first living child of each name without backtracking: for "A/B" with two living
// children called A, just the first is searched for B. An empty path yields this object.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const auto name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (!child->dead_ && child->Name() == name) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(current);
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + Name() : Name(); }

Vector3 GameObject::Position() const {
    if (!parent_) return transform.localPosition;
    const Vector3 scale = parent_->transform.localScale;
    return parent_->Position() + transform.localPosition * scale;
}

Object* GameObject::AsObject(Component* component) { return component; }

// The reference stays valid across the move, since the component itself does not move on the heap.
// Its owner and step bits must be set before the world hears of it: ComponentLists::Add picks its
// lists from those bits.
void GameObject::Attach(std::unique_ptr<Component> component, unsigned frameSteps) {
    Component& c = *component;
    c.owner_ = this;
    c.frameSteps_ = frameSteps;
    c.SetName(Name());
    components_.push_back(std::move(component));
    world_->OnComponentAttached(c);
}

} // namespace Engine
