#pragma once
// The world's delayed calls and routines. Both belong to a component and end with it; the world
// owns one scheduler and its frame step runs the due calls and resumes the routines (the order is
// in Lifecycle.cpp). Components reach it through Invoke and StartRoutine.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace Engine {

class FrameClock;

class Scheduler {
public:
    explicit Scheduler(const FrameClock& clock) : clock_(clock) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- delayed calls, in game time
    void Schedule(Component& owner, std::function<void()> call, float seconds);
    void CancelScheduled(const Component& owner);
    bool HasScheduled(const Component& owner) const;

    // --- routines
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(const Component& owner);
    std::size_t RoutineCount() const { return routines_.size(); }

    // --- the frame step's parts
    void RunDueCalls();
    // The routines whose wait is over: in the frame (endOfFrame false) or after the late updates.
    void ResumeRoutines(bool endOfFrame);
    // Frees every routine and drops every call; the world does it while it closes.
    void Clear();

private:
    struct Scheduled {
        Ref<Component> owner;
        const Component* ownerKey;
        double due;
        std::uint64_t order;
        std::function<void()> call;
    };
    struct RunningRoutine {
        std::uint64_t id;
        Ref<Component> owner;
        const Component* ownerKey;
        Routine::Handle handle;
    };

    bool Resume(RunningRoutine& routine); // false when finished
    void KillRoutine(Routine::Handle handle);

    const FrameClock& clock_;
    std::vector<Scheduled> scheduled_;
    std::vector<RunningRoutine> routines_;
    std::vector<Routine::Handle> runningRoutines_; // resumed and not yet suspended again, innermost last
    std::vector<Routine::Handle> doomedRoutines_;  // stopped while running; freed once they suspend
    std::uint64_t nextOrder_ = 1;
    std::uint64_t nextRoutine_ = 1;
};

} // namespace Engine
