#pragma once
// A component is a piece of behaviour on a scene object. The engine calls its entry points in the
// order documented in Lifecycle.cpp; none of them may let an exception escape into the frame (the
// engine catches, logs and goes on, but a component should turn failures into log lines itself).
#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

namespace Engine {

class GameObject;
class Routine;
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

class Component : public Object {
public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Delayed call in game time; it stands still while the time scale is 0 and is dropped when the
    // component is destroyed.
    void Invoke(std::function<void()> call, float seconds);
    void CancelInvokes();
    bool IsInvoking() const;

    // Starts a routine owned by this component: it runs at once up to its first wait and ends with
    // the component (destroyed, or its object deactivated). On an inactive object or a destroyed
    // component nothing starts (a warning, and an empty id). A routine may stop itself or destroy
    // its own component; it is freed once it next suspends.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Entry points.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

    // Which per-frame entry points a component type overrides. The world keeps only those
    // components in its update lists, so a scene full of components that only react to events
    // costs nothing per frame.
    enum FrameSteps : unsigned { kNoFrameSteps = 0, kUpdates = 1, kLateUpdates = 2 };
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

private:
    friend class ComponentLists;
    friend class GameObject;
    friend class ObjectTree;
    friend class Scheduler;
    friend class World; // the per-frame walks
    GameObject* owner_ = nullptr;
    unsigned frameSteps_ = kUpdates | kLateUpdates;
    std::size_t slot_ = kNoSlot;       // in the world's list of all components
    std::size_t updateSlot_ = kNoSlot; // in the world's update list
    std::size_t lateSlot_ = kNoSlot;   // in the world's late-update list
    bool enabled_ = true;
    bool created_ = false;       // OnCreate ran
    bool enabledCalled_ = false; // between OnEnable and OnDisable
    bool started_ = false;       // OnStart ran
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool dying_ = false; // teardown has begun: no entry point starts again
    bool dead_ = false;  // torn down; awaits freeing
};

namespace detail {
template <class T>
inline constexpr bool OverridesUpdate = !std::is_same_v<decltype(&T::OnUpdate), void (Component::*)()>;
template <class T>
inline constexpr bool OverridesLateUpdate =
    !std::is_same_v<decltype(&T::OnLateUpdate), void (Component::*)()>;
} // namespace detail

} // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {
template <class T, class... A> T& GameObject::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    const unsigned steps = (detail::OverridesUpdate<T> ? Component::kUpdates : 0u) |
                           (detail::OverridesLateUpdate<T> ? Component::kLateUpdates : 0u);
    Attach(std::move(component), steps);
    return ref;
}
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
} // namespace Engine
