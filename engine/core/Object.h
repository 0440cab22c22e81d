#pragma once
// Base of everything the engine owns (scene objects, components, assets). Each object carries a
// life token; Ref<T> watches that token, so a reference reads as empty once its target is gone.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::uint64_t InstanceId() const { return id_; }

    // False once the engine has destroyed the object (its references read as empty).
    bool IsAlive() const { return life_ != nullptr; }
    std::weak_ptr<const void> LifeToken() const { return life_; }

protected:
    // Ends the object's life as seen by references; the memory may be freed later.
    void EndLife() { life_.reset(); }

private:
    std::string name_;
    std::uint64_t id_;
    std::shared_ptr<const void> life_;
};

// Non-owning reference to an engine object; empty once the target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target) life_ = target->LifeToken();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return target_ && !life_.expired() ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Ref(); }

    // Same target, whether or not it is still alive.
    bool SameTarget(const T* other) const { return target_ == other; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

} // namespace Engine
