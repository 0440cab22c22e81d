#pragma once
// A non-owning reference to an interface. When the implementation is an engine object, the
// reference reads as empty once that object has been destroyed, like Ref<T>; an implementation
// that is no engine object is taken as it is.
#include "engine/core/Object.h"

#include <memory>

namespace Engine {

template <class I> class InterfaceRef {
public:
    InterfaceRef() = default;
    explicit InterfaceRef(I* target) : target_(target) {
        if (auto* object = dynamic_cast<Object*>(target)) {
            life_ = object->LifeToken();
            watched_ = true;
        }
    }
    I* Get() const { return !target_ || (watched_ && life_.expired()) ? nullptr : target_; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* target_ = nullptr;
    std::weak_ptr<const void> life_;
    bool watched_ = false;
};

} // namespace Engine
