/*
 * Checks that a data folder admits one holder at a time and that the claim ends with the process
 * that made it. The tests judge Acquire by its result and its error text. HeldElsewhere then
 * separates a folder in use from one where the lock file cannot be opened.
 */
#include "engine/core/DataFolderLock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <unistd.h>

using Engine::DataFolderLock;

TEST(DataFolderLock, OneHolderAtATime) {
    TestSupport::TempDir data;
    DataFolderLock first, second;
    std::string error;
    ASSERT_TRUE(first.Acquire(data.Path(), error)) << error;
    EXPECT_FALSE(second.Acquire(data.Path(), error));
    // The holder is this very process, so two lock objects exclude each other even within one
    // process.
    EXPECT_EQ(error, "the data folder " + data.Path() + " is in use by another process (process " +
                         std::to_string(::getpid()) + ")");
    EXPECT_TRUE(second.HeldElsewhere());
    first.Release();
    EXPECT_TRUE(second.Acquire(data.Path(), error)) << error;
}

TEST(DataFolderLock, TheLockOfADeadProcessNeverBlocks) {
    TestSupport::TempDir data;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataFolderLock lock;
        std::string error;
        // Ends without releasing, as a crash would.
        ::_exit(lock.Acquire(data.Path(), error) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Without proof that the child got the lock, the last Acquire could succeed merely because
    // nobody had held it.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    DataFolderLock lock;
    std::string error;
    EXPECT_TRUE(lock.Acquire(data.Path(), error)) << error;
}

TEST(DataFolderLock, AFolderThatCannotHoldTheLockFileSaysWhy) {
    DataFolderLock lock;
    std::string error;
    EXPECT_FALSE(lock.Acquire("/nonexistent-folder-for-the-lock", error));
    // Searching backwards from position 0 is a prefix test; the system's reason after the colon is
    // left open.
    EXPECT_EQ(error.rfind("cannot open /nonexistent-folder-for-the-lock/instance.lock: ", 0), 0u) << error;
    EXPECT_FALSE(lock.HeldElsewhere());
}
