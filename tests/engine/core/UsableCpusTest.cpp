/*
 * Checks that the CPU count follows the calling thread's affinity mask, by narrowing that mask for
 * a while.
 */
#include "engine/core/UsableCpus.h"

#include <gtest/gtest.h>

#include <sched.h>

namespace {

// Narrows the calling thread to the first CPU it may use, and gives its mask back at the end.
class OneCpu {
public:
    OneCpu() {
        CPU_ZERO(&before_);
        ok_ = sched_getaffinity(0, sizeof before_, &before_) == 0;
        // Without the old mask there is nothing to choose from and nothing to give back.
        if (!ok_) return;
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &before_)) {
                CPU_SET(cpu, &one);
                break;
            }
        // Stays true only if both calls worked, and the destructor restores the mask on that
        // condition alone.
        ok_ = sched_setaffinity(0, sizeof one, &one) == 0;
    }
    ~OneCpu() {
        if (ok_) sched_setaffinity(0, sizeof before_, &before_);
    }
    bool ok() const { return ok_; }
    int before() const { return CPU_COUNT(&before_); }

private:
    cpu_set_t before_;
    bool ok_ = false;
};

TEST(UsableCpus, FollowsTheAffinityMaskNotTheMachine) {
    int allowed = 0;
    {
        // Lives only in this block, so the old mask is back before the count is compared with it
        // below.
        OneCpu narrowed;
        ASSERT_TRUE(narrowed.ok());
        allowed = narrowed.before();
        EXPECT_EQ(Engine::UsableCpuCount(), 1u);
    }
    EXPECT_EQ(Engine::UsableCpuCount(), static_cast<unsigned>(allowed));
    EXPECT_GE(Engine::UsableCpuCount(), 1u);
}

} // namespace
