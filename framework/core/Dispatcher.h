#pragma once
// The main-thread work queue. Any thread hands over an action; it runs on the main thread, at
// once when the caller is already there, otherwise during the next frame's drain.
#include "engine/core/Component.h"

#include <functional>
#include <stdexcept>

namespace Orsel {

// Raised on a waiting thread by Dispatcher::Invoke when no live dispatcher can run its action.
class DispatcherUnavailableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Dispatcher : public Engine::Component {
public:
    static constexpr const char* NoDispatcherText = "Dispatcher: no live dispatcher can run the action.";
    static constexpr const char* EmptyActionText = "Dispatcher: an empty action was ignored.";

    // True on the thread that created the live (or last) dispatcher; false everywhere until one
    // has been created.
    static bool isMainThread();

    // On the main thread the action runs before this returns (so actions may nest); elsewhere it
    // is queued for the next drain, and waits there as long as no dispatcher exists.
    static void InvokeAsync(std::function<void()> action);

    // Returns once the action has run on the main thread. From another thread, an exception
    // thrown by the action is rethrown here; when no dispatcher is alive, or the dispatcher is
    // destroyed before the action started, this throws DispatcherUnavailableError and the action
    // never runs.
    static void Invoke(std::function<void()> action);

    // Tests only, with no dispatcher alive: forgets the main thread and the queued actions, as a
    // fresh process would start.
    static void ResetForTests();

    void OnCreate() override;
    void OnDestroy() override;
    // The drain: runs every queued action while holding the queue's lock. An action that throws
    // ends the drain (the lock is released, the engine logs the exception) and the rest run in
    // the next frame.
    void OnUpdate() override;
};

} // namespace Orsel
