#pragma once
// A world with a live dispatcher, and a way to let other threads catch up with it.
#include "framework/core/Dispatcher.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <thread>

namespace ThreadingTest {

class DispatcherWorld : public TestSupport::WorldFixture {
public:
    DispatcherWorld() : dispatcherObject(&world().CreateObject("Dispatcher")) {
        dispatcher = &dispatcherObject->AddComponent<Orsel::Dispatcher>();
    }

    // Steps frames until `done` holds. Other threads need real time to get there, so this yields
    // between frames; the cap only turns a hang into a failure instead of a timeout.
    bool PumpUntil(const std::function<bool()>& done, long maxFrames = 5'000'000) {
        for (long i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::yield();
        }
        return done();
    }

    Engine::GameObject* dispatcherObject;
    Orsel::Dispatcher* dispatcher;
};

// Runs `body` on a fresh thread and waits for it.
inline void OnOtherThread(const std::function<void()>& body) { std::thread(body).join(); }

} // namespace ThreadingTest
