#pragma once
// What travels over the bus: a name, an optional payload and a weak reference to the poster.
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"

#include <any>
#include <map>
#include <memory>
#include <string>

namespace Orsel {

// Payload values are boxed (ints, strings, bools, callbacks); each message documents its keys.
using MessageData = std::map<std::string, std::any>;

class Message {
public:
    std::string ID;
    // Null when the poster had nothing to send; observers that need a payload check first.
    std::shared_ptr<MessageData> data;
    // Weak on purpose: a message kept by an observer must never keep a destroyed object alive.
    Engine::Ref<Engine::Object> sender;
};

// A callback with identity (equal when bound to the same target and method), so that the one
// value that was added can be removed again.
using MessageObserver = Engine::Delegate<void(Message&)>;

} // namespace Orsel
