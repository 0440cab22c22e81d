/*
 * Counts with atomics, since parts may run on several threads, that RunPartsOnPool runs each part
 * exactly once before returning; with 0 parts it need only return.
 */
#include "app/render/PoolParts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(PoolParts, EveryPartRunsOnceBeforeTheCallReturns) {
    for (int parts : {0, 1, 2, 7, 64}) {
        std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
        RunPartsOnPool(parts, 3, [&](int part) { runs[static_cast<std::size_t>(part)].fetch_add(1); });
        for (int part = 0; part < parts; ++part)
            EXPECT_EQ(runs[static_cast<std::size_t>(part)].load(), 1) << part << " of " << parts;
    }
}

} // namespace
