#pragma once
// The engine's own state in one object: the application's settings, the key-value store, the
// resources, input, the screen, the audio listener, the random source, the object templates, the
// current world and the decoded pictures. The host owns one for its run; the static facades (Application,
// Input, Screen, ...) reach the current context, so their callers keep their code. A new context starts from
// nothing, as a new process would: the tests make one per case.
#include <array>
#include <cstddef>
#include <memory>

namespace Engine {

// One piece of the context, defined in the file of the facade that uses it.
struct ContextPart {
    virtual ~ContextPart() = default;
};

class EngineContext {
public:
    enum class Slot : std::size_t {
        Application,
        KeyValueStore,
        Resources,
        Input,
        Screen,
        Audio,
        Random,
        Templates,
        World,
        Pictures,
        Count
    };

    // Becomes the current context until it is destroyed; the one before it is current again then.
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    // The innermost living context; before any was made, one kept for the whole process (tools and
    // tests that never make their own).
    static EngineContext& Current();

    // The part in `slot`, made on first use. Every slot has one type, that of its facade's file.
    template <class T> T& Part(Slot slot) {
        auto& part = parts_[static_cast<std::size_t>(slot)];
        if (!part) part = std::make_unique<T>();
        return static_cast<T&>(*part);
    }

private:
    std::array<std::unique_ptr<ContextPart>, static_cast<std::size_t>(Slot::Count)> parts_;
    EngineContext* previous_;
};

} // namespace Engine
