#pragma once
// Where a renderer hands the bands of a frame to be drawn, perhaps on several threads at once.
// The work is passed as a reference to a callable, not a std::function, so that handing it over
// allocates nothing in a frame.
#include <memory>
#include <type_traits>

namespace Engine {

class PartRunner {
public:
    // A callable `void(int part)` that outlives the call it is passed to.
    class Work {
    public:
        Work() = default;
        template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Work>>>
        Work(const F& f) // NOLINT: implicit, as a lambda is passed straight in
            : object_(std::addressof(f)),
              call_([](const void* object, int part) { (*static_cast<const F*>(object))(part); }) {}
        void operator()(int part) const { call_(object_, part); }
        explicit operator bool() const { return call_ != nullptr; }

    private:
        const void* object_ = nullptr;
        void (*call_)(const void*, int) = nullptr;
    };

    // Runs `work(part)` once for each part in [0, parts) and returns once every one has run; the
    // parts may run at the same time on other threads.
    virtual void Run(int parts, Work work) = 0;

protected:
    ~PartRunner() = default;
};

} // namespace Engine
