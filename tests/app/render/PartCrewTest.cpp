#include "app/render/PartCrew.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// Many jobs in a row, so that helpers still busy with the end of one job, or arriving late, meet
// the start of the next; every part must run once, and all of them before Run returns.
TEST(PartCrew, EveryPartRunsOnceBeforeTheCallReturns) {
    for (int helpers : {0, 1, 3}) {
        PartCrew crew(helpers);
        for (int parts : {0, 1, 2, 7, 64}) {
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
            for (int job = 0; job < 200; ++job) {
                if (job % 3 == 0) crew.Wake();
                const auto count = [&](int part) { runs[static_cast<std::size_t>(part)].fetch_add(1); };
                crew.Run(parts, count);
                for (int part = 0; part < parts; ++part)
                    ASSERT_EQ(runs[static_cast<std::size_t>(part)].exchange(0), 1)
                        << "part " << part << " of " << parts << ", job " << job << ", " << helpers
                        << " helpers";
            }
        }
    }
}

// After a pause longer than any spin the helpers have parked: the next jobs wake them and still
// run every part once, and the crew stops with its helpers parked.
TEST(PartCrew, JobsAfterTheHelpersParkedRunWhole) {
    PartCrew crew(3);
    std::vector<int> owner(16, -1); // written by the part's thread, read after Run returns
    for (int job = 0; job < 3; ++job) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        crew.Run(16, [&](int part) { owner[static_cast<std::size_t>(part)] = job; });
        for (int part = 0; part < 16; ++part)
            EXPECT_EQ(owner[static_cast<std::size_t>(part)], job) << part;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

} // namespace
