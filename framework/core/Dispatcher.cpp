#include "framework/core/Dispatcher.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace Orsel {
namespace {

struct DispatcherState {
    // Touched on the main thread only.
    Engine::Ref<Dispatcher> _instance;
    std::atomic<std::thread::id> _mainThread{};

    std::mutex _lockObject; // guards _actions
    std::deque<std::function<void()>> _actions;

    // Threads blocked in Invoke wait here rather than polling. `live` mirrors _instance so that
    // they can see, without touching engine objects, that nobody will ever drain their action.
    std::mutex waitMutex;
    std::condition_variable waitDone;
    bool live = false;
};

// Never destroyed: pool threads and SDK threads may still hand work over while the process
// shuts down, after ordinary statics are gone.
DispatcherState& State() {
    static DispatcherState* state = new DispatcherState();
    return *state;
}

// One blocking Invoke from another thread. Guarded by waitMutex.
struct PendingInvoke {
    enum class Phase { Queued, Running, Done, Abandoned };
    Phase phase = Phase::Queued;
    std::exception_ptr failure;
};

} // namespace

bool Dispatcher::isMainThread() { return std::this_thread::get_id() == State()._mainThread.load(); }

void Dispatcher::InvokeAsync(std::function<void()> action) {
    if (!action) {
        Engine::Log::Warning(EmptyActionText);
        return;
    }
    if (isMainThread()) {
        action();
        return;
    }
    auto& state = State();
    std::lock_guard lock(state._lockObject);
    state._actions.push_back(std::move(action));
}

void Dispatcher::Invoke(std::function<void()> action) {
    // On the main thread the action runs at once inside InvokeAsync, so there is nothing to wait
    // for; an empty action is refused there as well.
    if (!action || isMainThread()) {
        InvokeAsync(std::move(action));
        return;
    }
    auto& state = State();
    {
        std::lock_guard wait(state.waitMutex);
        if (!state.live) throw DispatcherUnavailableError(NoDispatcherText);
    }
    auto call = std::make_shared<PendingInvoke>();
    // The wrapper never lets the action's exception into the drain: it belongs to the waiting
    // caller, who is the one able to handle it.
    auto wrapper = [call, action = std::move(action)] {
        auto& s = State();
        {
            std::lock_guard wait(s.waitMutex);
            if (call->phase == PendingInvoke::Phase::Abandoned) return;
            call->phase = PendingInvoke::Phase::Running;
        }
        std::exception_ptr failure;
        try {
            action();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            // Moved, not copied: the main thread keeps no share of the exception object, so it
            // is freed on the waiting thread that uses it.
            std::lock_guard wait(s.waitMutex);
            call->failure = std::move(failure);
            call->phase = PendingInvoke::Phase::Done;
        }
        s.waitDone.notify_all();
    };
    {
        // Not under waitMutex: the drain takes _lockObject first and waitMutex inside it.
        std::lock_guard lock(state._lockObject);
        state._actions.push_back(std::move(wrapper));
    }
    std::unique_lock wait(state.waitMutex);
    state.waitDone.wait(wait, [&] {
        return call->phase == PendingInvoke::Phase::Done ||
               (call->phase == PendingInvoke::Phase::Queued && !state.live);
    });
    if (call->phase != PendingInvoke::Phase::Done) {
        // Nobody is left to drain the queue; a dispatcher created later must not run an action
        // whose caller has already been told it failed.
        call->phase = PendingInvoke::Phase::Abandoned;
        throw DispatcherUnavailableError(NoDispatcherText);
    }
    auto failure = std::move(call->failure);
    wait.unlock();
    if (failure) std::rethrow_exception(failure);
}

void Dispatcher::ResetForTests() {
    auto& state = State();
    state._mainThread.store(std::thread::id{});
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(state._lockObject);
        dropped.swap(state._actions);
    }
}

void Dispatcher::OnCreate() {
    auto& state = State();
    if (state._instance && state._instance.Get() != this) {
        Engine::World::Get().DestroyImmediate(this);
        return;
    }
    state._instance = Engine::Ref<Dispatcher>(this);
    state._mainThread.store(std::this_thread::get_id());
    std::lock_guard wait(state.waitMutex);
    state.live = true;
}

void Dispatcher::OnDestroy() {
    auto& state = State();
    if (!state._instance.SameTarget(this)) return;
    state._instance.Reset();
    {
        std::lock_guard wait(state.waitMutex);
        state.live = false;
    }
    state.waitDone.notify_all();
}

void Dispatcher::OnUpdate() {
    auto& state = State();
    std::lock_guard lock(state._lockObject);
    while (!state._actions.empty()) {
        // Taken out before it runs, so that a failing action is not run again next frame.
        auto action = std::move(state._actions.front());
        state._actions.pop_front();
        action();
    }
}

} // namespace Orsel
