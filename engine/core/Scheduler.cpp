/*
 * Runs a world's delayed calls and coroutine routines, both tied to the component that asked for
 * them. Calls wait in an unsorted list and RunDueCalls picks them out by due time; routines are
 * resumed by ResumeRoutines, twice a frame, once their wait is over. Callbacks and routines may
 * re-enter the scheduler, so the code copies handles, walks by index and empties entries in place,
 * and ResumeRoutines removes the emptied ones after its walk. StartRoutine, Resume and KillRoutine
 * share the job of freeing each coroutine frame exactly once.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/FrameClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

namespace Engine {

Scheduler::~Scheduler() { Clear(); }

// Destroys the frames directly instead of through KillRoutine, so it must not be called from
// inside a running routine. Entries already emptied by a stop are skipped.
void Scheduler::Clear() {
    for (auto& routine : routines_)
        if (routine.handle) routine.handle.destroy();
    routines_.clear();
    scheduled_.clear();
}

// --- delayed calls

void Scheduler::Schedule(Component& owner, std::function<void()> call, float seconds) {
    if (owner.dying_ || owner.dead_ || !call) return; // it would be dropped anyway
    // NaN, infinity and negative delays all become 0, so such a call is due at once instead of
    // waiting forever or upsetting the due-time comparisons.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // The raw pointer is a key for comparing and is not dereferenced; the Ref tells whether the
    // owner still exists when the call comes due.
    scheduled_.push_back(Scheduled{Ref<Component>(&owner), &owner, clock_.gameTime() + seconds, nextOrder_++,
                                   std::move(call)});
}

void Scheduler::CancelScheduled(const Component& owner) {
    std::erase_if(scheduled_, [&](const Scheduled& s) { return s.ownerKey == &owner; });
}

bool Scheduler::HasScheduled(const Component& owner) const {
    return std::any_of(scheduled_.begin(), scheduled_.end(),
                       [&](const Scheduled& s) { return s.ownerKey == &owner; });
}

void Scheduler::RunDueCalls() {
    if (scheduled_.empty()) return;
    // One call at a time, earliest first, taken from the live list: a call may cancel or add
    // others. Calls added while this runs wait for the next frame even when already due, so a
    // call that schedules itself with no delay cannot hold the frame forever.
    const std::uint64_t limit = nextOrder_;
    // The tolerance absorbs rounding in the summed clock: at 0.9999999999999999 a call due at 1.0
    // still runs in this frame.
    const double now = clock_.gameTime() + 1e-9;
    for (;;) {
        auto next = scheduled_.end();
        // With equal due times the lower order wins, so calls run in the order they were
        // scheduled. If limit is 8, a call that reschedules itself gets order 8 or higher and is
        // passed over until the next run.
        for (auto it = scheduled_.begin(); it != scheduled_.end(); ++it)
            if (it->order < limit && it->due <= now &&
                (next == scheduled_.end() || it->due < next->due ||
                 (it->due == next->due && it->order < next->order)))
                next = it;
        if (next == scheduled_.end()) return;
        // Moved out and erased before it runs: the callback may change scheduled_, which would
        // invalidate the iterator or destroy the function while it executes.
        Scheduled call = std::move(*next);
        scheduled_.erase(next);
        Component* owner = call.owner.Get();
        if (!owner) continue;
        try {
            call.call();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a delayed call: ") + e.what(), owner);
        } catch (...) {
            Log::Error("Unknown exception in a delayed call", owner);
        }
    }
}

// --- routines

RoutineId Scheduler::StartRoutine(Component& owner, Routine routine) {
    if (owner.dying_ || owner.dead_ || !owner.owner_->ActiveInHierarchy()) {
        // It would end at once anyway; the routine's frame is freed with `routine`.
        Log::Warning("Routine not started: " + owner.Name() + " is inactive or destroyed", &owner);
        return {};
    }
    // From here the scheduler owns the coroutine frame, and each path below must keep it in
    // routines_ or have it destroyed.
    auto handle = routine.Release();
    if (!handle) return {};
    const std::uint64_t id = nextRoutine_++;
    // Listed before the first resume, so that a StopRoutines call made by the routine's own body
    // finds it.
    routines_.push_back(RunningRoutine{id, Ref<Component>(&owner), &owner, handle});
    const std::size_t index = routines_.size() - 1;
    if (!Resume(routines_[index])) {
        // Looked up by id because the handle is already empty by now and the index may have
        // shifted while the body ran. During a ResumeRoutines walk this entry lies beyond the
        // walked range, so erasing it moves no index still to be visited.
        auto it = std::find_if(routines_.begin(), routines_.end(), [&](const auto& r) { return r.id == id; });
        if (it != routines_.end()) routines_.erase(it);
        return {};
    }
    return RoutineId{id};
}

// Callers empty the entry's handle first, so a routine cannot be doomed or destroyed twice.
void Scheduler::KillRoutine(Routine::Handle handle) {
    // A routine that is running right now (it stopped itself, destroyed or deactivated its own
    // object) cannot be freed under its own feet; it is freed as soon as it suspends.
    if (std::find(runningRoutines_.begin(), runningRoutines_.end(), handle) != runningRoutines_.end())
        doomedRoutines_.push_back(handle);
    else
        handle.destroy();
}

// Empties the entry but leaves it in place, because ResumeRoutines may be walking the list by
// index. Until that walk's cleanup it still counts in RoutineCount.
void Scheduler::StopRoutine(RoutineId id) {
    for (auto& r : routines_)
        if (r.id == id.value && r.handle) KillRoutine(std::exchange(r.handle, {}));
}

void Scheduler::StopRoutines(const Component& owner) {
    for (auto& r : routines_)
        if (r.ownerKey == &owner && r.handle) KillRoutine(std::exchange(r.handle, {}));
}

bool Scheduler::Resume(RunningRoutine& routine) {
    auto handle = routine.handle;
    Component* owner = routine.owner.Get();
    // A stack, since a routine can start another one, which then runs inside the first one's
    // resume.
    runningRoutines_.push_back(handle);
    handle.resume(); // may add routines: `routine` must not be used after this
    runningRoutines_.pop_back();
    // Checked before done(): a routine that was stopped and then ran to its end must also leave
    // the doomed list, or a freed handle would stay there.
    if (auto doomed = std::find(doomedRoutines_.begin(), doomedRoutines_.end(), handle);
        doomed != doomedRoutines_.end()) {
        doomedRoutines_.erase(doomed);
        handle.destroy(); // already taken out of routines_ by whoever stopped it
        return false;
    }
    if (!handle.done()) return true;
    // Copied out of the promise, which is destroyed together with the frame below.
    if (auto failure = handle.promise().failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a routine: ") + e.what(), owner);
        } catch (...) {
            Log::Error("Unknown exception in a routine", owner);
        }
    }
    handle.destroy();
    // Finds the entry by handle, as the vector may have reallocated during the resume, and empties
    // it without erasing to keep the caller's indices valid.
    for (auto& r : routines_)
        if (r.handle == handle) r.handle = {};
    return false;
}

void Scheduler::ResumeRoutines(bool endOfFrame) {
    if (routines_.empty()) return;
    // Routines started during the walk have already had their first resume in StartRoutine; they
    // wait for the next pass.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto handle = routines_[i].handle;
        if (!handle) continue;
        Component* owner = routines_[i].owner.Get();
        // An inactive object ends its routines instead of pausing them, so activating it again
        // does not bring them back.
        if (!owner || !owner->owner_->ActiveInHierarchy()) {
            handle.destroy();
            routines_[i].handle = {};
            continue;
        }
        WaitState& wait = handle.promise().wait;
        bool ready = false;
        bool failed = false;
        switch (wait.kind) {
        case WaitKind::None:
            ready = !endOfFrame;
            break;
        case WaitKind::GameSeconds:
            ready = !endOfFrame && clock_.gameTime() + 1e-9 >= wait.until;
            break;
        case WaitKind::RealSeconds:
            ready = !endOfFrame && clock_.realTime() + 1e-9 >= wait.until;
            break;
        case WaitKind::NextFrame:
            // A wait holding frame 10 is not over while the count is 10; it ends at 11.
            ready = !endOfFrame && clock_.frameCount() > wait.frame;
            break;
        case WaitKind::EndOfFrame:
            ready = endOfFrame;
            break;
        case WaitKind::Condition:
            if (!endOfFrame) {
                try {
                    ready = wait.condition && wait.condition();
                } catch (const std::exception& e) {
                    Log::Error(std::string("Exception in a routine's condition: ") + e.what(), owner);
                    failed = true;
                } catch (...) {
                    Log::Error("Unknown exception in a routine's condition", owner);
                    failed = true;
                }
                // The condition may have stopped this very routine.
                if (routines_[i].handle != handle) continue;
                // A condition that throws ends its routine, otherwise it would throw again every
                // frame.
                if (failed) {
                    handle.destroy();
                    routines_[i].handle = {};
                    continue;
                }
            }
            break;
        }
        if (ready) {
            // Reset before the resume, because the routine stores its next wait while it runs and
            // may be freed by the time Resume returns.
            wait = WaitState{};
            Resume(routines_[i]);
        }
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.handle; });
}

} // namespace Engine
