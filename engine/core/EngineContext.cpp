#include "engine/core/EngineContext.h"

namespace Engine {
namespace {
// The engine's state lives on the main thread: the facades are called from entry points, the
// host's loop and the tests, never from workers, so the current context needs no lock.
EngineContext* current = nullptr;
} // namespace

EngineContext::EngineContext() : previous_(current) { current = this; }

EngineContext::~EngineContext() {
    // Parts go in reverse order of their slots, the world's pointer and templates before the
    // resources their objects may still name.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
        it->reset();
    if (current == this) current = previous_;
}

EngineContext& EngineContext::Current() {
    if (current) return *current;
    // Never destroyed: a static destructor running after main would reach parts that other
    // statics' destructors have already torn down.
    static EngineContext* processDefault = new EngineContext();
    return *processDefault;
}

} // namespace Engine
