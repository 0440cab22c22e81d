/*
 * Lines logged here reach each ScopedLogCapture in scope whose minimum level they meet, so a test
 * sets up its captures first, logs, and then reads the lines back.
 */
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

TEST(Log, LevelsContextsAndSinkMinimums) {
    ScopedLogCapture all;
    ScopedLogCapture warnings(LogLevel::Warning);
    Object context("Manager");
    Log::Info("hello");
    Log::Warning("careful", &context);
    Log::Error("broken");

    ASSERT_EQ(all->Lines().size(), 3u);
    EXPECT_EQ(all->Lines()[1].context, "Manager");
    EXPECT_EQ(all->Lines()[1].level, LogLevel::Warning);
    EXPECT_TRUE(all->Contains(LogLevel::Info, "hello"));
    EXPECT_FALSE(all->Contains(LogLevel::Error, "hello")) << "the level is part of the match";
    EXPECT_FALSE(all->Contains("hell")) << "texts match exactly";
    EXPECT_EQ(warnings->Texts(LogLevel::Info).size(), 0u);
    EXPECT_EQ(warnings->Lines().size(), 2u);
}

TEST(Log, IsEnabledFollowsTheSinks) {
    // Emptied first because a sink registered earlier would keep its levels enabled. Inside the
    // block the Warning capture is then the only sink, and its end disables Warning again.
    Log::ClearSinks();
    EXPECT_FALSE(Log::IsEnabled(LogLevel::Error)) << "no sink, nothing to build";
    {
        ScopedLogCapture warnings(LogLevel::Warning);
        EXPECT_FALSE(Log::IsEnabled(LogLevel::Info));
        EXPECT_TRUE(Log::IsEnabled(LogLevel::Warning));
    }
    EXPECT_FALSE(Log::IsEnabled(LogLevel::Warning));
}

} // namespace
