#pragma once
// An adapter in the ad manager's list. Adapters are interfaces, mostly implemented by engine
// components; the reference reads as empty once such a component has been destroyed, so the list
// never calls into freed memory. An adapter that is no engine object is taken as it is.
#include "engine/core/Object.h"
#include "framework/ads/IAdManager.h"

#include <memory>

namespace Orsel {

class AdapterRef {
public:
    AdapterRef() = default;
    explicit AdapterRef(IAdManager* adapter) : adapter_(adapter) {
        if (auto* object = dynamic_cast<Engine::Object*>(adapter)) {
            life_ = object->LifeToken();
            watched_ = true;
        }
    }
    IAdManager* Get() const { return !adapter_ || (watched_ && life_.expired()) ? nullptr : adapter_; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    IAdManager* adapter_ = nullptr;
    std::weak_ptr<const void> life_;
    bool watched_ = false;
};

} // namespace Orsel
