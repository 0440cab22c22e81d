#pragma once
// A back-end in the analytics manager's list; reads as empty once a back-end that is an engine
// object has been destroyed. A back-end that is no engine object is taken as it is.
#include "engine/core/Object.h"
#include "framework/analytics/IAnalyticsController.h"

#include <memory>

namespace Orsel {

class ControllerRef {
public:
    explicit ControllerRef(IAnalyticsController* controller) : controller_(controller) {
        if (auto* object = dynamic_cast<Engine::Object*>(controller)) {
            life_ = object->LifeToken();
            watched_ = true;
        }
    }
    IAnalyticsController* Get() const {
        return !controller_ || (watched_ && life_.expired()) ? nullptr : controller_;
    }

private:
    IAnalyticsController* controller_;
    std::weak_ptr<const void> life_;
    bool watched_ = false;
};

} // namespace Orsel
