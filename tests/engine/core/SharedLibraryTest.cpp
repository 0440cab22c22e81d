/*
 * Checks that a shared library opens from a list of candidate names, and that failures show in
 * return values and in Error().
 */
#include "engine/core/SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(SharedLibrary, OpensTheFirstNameThatLoadsAndFindsItsFunctions) {
    Engine::SharedLibrary library({"libshooter-no-such-library.so.9", "libc.so.6"});
    ASSERT_TRUE(library.IsOpen()) << library.Error();
    decltype(&std::strlen) length = nullptr;
    // Find fills the typed pointer it is given, so the function can be called through it directly.
    ASSERT_TRUE(library.Find(length, "strlen"));
    EXPECT_EQ(length("four"), 4u);
    EXPECT_FALSE(library.Find(length, "shooter_no_such_function"));
    EXPECT_NE(library.Error().find("shooter_no_such_function"), std::string::npos);
}

TEST(SharedLibrary, NoNameThatLoadsLeavesItClosedAndSaysWhy) {
    Engine::SharedLibrary library({"libshooter-no-such-library.so.9"});
    EXPECT_FALSE(library.IsOpen());
    EXPECT_NE(library.Error().find("libshooter-no-such-library.so.9"), std::string::npos);
    void* (*function)() = nullptr;
    // The C library does have malloc, but a closed library must find nothing.
    EXPECT_FALSE(library.Find(function, "malloc"));
}

} // namespace
