/*
 * Keeps ownership of the object tree: roots_ owns the root objects and each parent's children_
 * owns the rest, so an object changes place by handing over its unique_ptr. Destroy only marks and
 * queues a target; DestroyQueuedPasses tears it down later, and Release then moves an object to
 * graveyard_, which holds the memory until FreeGraveyards. Objects created during a build are also
 * noted in built_, from which EndBuild activates them.
 */
#include "engine/core/ObjectTree.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <utility>

namespace Engine {

ObjectTree::ObjectTree(World& world, Scheduler& scheduler) : world_(world), scheduler_(scheduler) {}
ObjectTree::~ObjectTree() = default;

GameObject& ObjectTree::CreateObject(std::string name, GameObject* parent) {
    if (parent && (parent->dead_ || parent->dying_)) {
        // Under a dying parent the new object would be freed with it while still reading as alive.
        Log::Warning("CreateObject: parent " + parent->Name() + " is being destroyed; " + name +
                         " becomes a root",
                     parent);
        parent = nullptr;
    }
    auto object = std::make_unique<GameObject>(world_, std::move(name));
    // Taken before the unique_ptr is moved into a list, which leaves the local one empty; the
    // object itself stays where it is.
    GameObject& ref = *object;
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    if (building_) built_.emplace_back(&ref);
    return ref;
}

// Leaves out untouched when the object is not a root, which is why Release tests the pointer
// before burying it.
void ObjectTree::TakeRoot(GameObject& object, std::unique_ptr<GameObject>& out) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return;
    out = std::move(*it);
    roots_.erase(it);
}

void ObjectTree::AdoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

// Takes the object out of its owner's list without freeing it. Its children remain in its own
// children_ and travel with it.
void ObjectTree::Release(GameObject& object) {
    std::unique_ptr<GameObject> owned;
    if (object.parent_) {
        auto& list = object.parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    } else {
        TakeRoot(object, owned);
    }
    if (owned) graveyard_.push_back(std::move(owned));
}

// DestroySceneObjects tests persistent_ on roots only, so a child would still go down with its
// root; hence the move to the root first.
void ObjectTree::DontDestroyOnLoad(GameObject& object) {
    if (object.dead_ || object.dying_) return;
    if (object.parent_) {
        Log::Warning("DontDestroyOnLoad works on root objects; " + object.Name() + " is moved to the root",
                     &object);
        object.SetParent(nullptr);
    }
    object.persistent_ = true;
}

// A root that is torn down but not yet released is still in roots_, so dead ones are skipped.
void ObjectTree::RootObjects(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& root : roots_)
        if (!root->dead_) out.push_back(root.get());
}

GameObject* ObjectTree::FindObject(std::string_view path) const {
    const auto slash = path.find('/');
    // For "a/b/c" first is "a" and the root's Find gets "b/c". Without a slash, first is the whole
    // path.
    const auto first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->dead_ || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        // A miss does not end the search, because another root may have the same name and hold the
        // rest of the path.
        if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// Reads the target itself, so the pointer must still be backed by memory, which lasts until
// FreeGraveyards.
bool ObjectTree::AlreadyDestroyed(Object& target) {
    if (target.IsAlive()) return false;
    // Harmless, but usually a sign that two owners think they own the same object.
    Log::Warning("Destroying " + target.Name() + " again; it is already destroyed", &target);
    return true;
}

void ObjectTree::Destroy(Object* target) {
    if (!target || AlreadyDestroyed(*target)) return;
    // Asked twice in one frame: the first request stands.
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        // dying_ needs its own test: the life token ends only at the close of TearDown, so an
        // object still running its OnDestroy passes the check above.
        if (object->destroyQueued_ || object->dying_) return;
        object->destroyQueued_ = true;
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->destroyQueued_ || component->dying_) return;
        component->destroyQueued_ = true;
    }
    // Queued as a reference, so a target destroyed by other means before the queue runs reads as
    // empty and is passed over.
    destroyQueue_.emplace_back(target);
}

void ObjectTree::DestroySceneObjects() {
    // A snapshot, because DestroyImmediate takes entries out of roots_.
    std::vector<Ref<GameObject>> leaving;
    for (const auto& root : roots_)
        if (!root->persistent_) leaving.emplace_back(root.get());
    for (auto& root : leaving)
        if (GameObject* o = root.Get()) DestroyImmediate(o); // an earlier one's OnDestroy may have taken it
}

// Persistent roots are torn down here too. closing_ is set first because OnComponentAttached reads
// it: components added from then on are inert, without a warning.
void ObjectTree::Close() {
    // Entry points still run while the world closes (OnDisable, OnDestroy), and may create or
    // destroy objects.
    closing_ = true;
    for (int pass = 0; pass < 16 && !roots_.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& root : roots_)
            roots.emplace_back(root.get());
        for (auto& root : roots)
            if (GameObject* o = root.Get()) TearDown(*o);
        auto closing = std::move(roots_);
        roots_.clear();
        for (auto& root : closing)
            graveyard_.push_back(std::move(root));
    }
}

} // namespace Engine
