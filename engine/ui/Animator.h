#pragma once
#include "engine/core/Component.h"

#include <map>
#include <string>

namespace Engine {

// Named states with triggers and parameters; the host's drawing may read the current state.
class Animator : public Component {
public:
    std::string currentState;
    std::string lastTrigger;
    std::map<std::string, int> triggerCount;
    std::map<std::string, bool> bools;

    void Play(const std::string& state) { currentState = state; }
    void SetTrigger(const std::string& name) {
        lastTrigger = name;
        ++triggerCount[name];
    }
    void SetBool(const std::string& name, bool value) { bools[name] = value; }
    bool GetBool(const std::string& name) const;
};

} // namespace Engine
