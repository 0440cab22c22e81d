/*
 * Checks that the first component of a singleton type becomes its instance, that a later one is
 * refused without being destroyed, and that asking with none present gives null. Both outcomes are
 * also read from the fixture's log. The second test needs a world without a Jukebox, so nothing
 * may remain from the first.
 */
#include "framework/core/SingletonComponent.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Orsel;

namespace {

class Jukebox : public SingletonComponent<Jukebox> {};

} // namespace

TEST(SingletonComponent, SecondSetInstanceIsRefusedWithAWarning) {
    TestSupport::WorldFixture fixture;
    auto& first = fixture.world().CreateObject("A").AddComponent<Jukebox>();
    auto& second = fixture.world().CreateObject("B").AddComponent<Jukebox>();
    EXPECT_EQ(Jukebox::Instance(), &first);
    EXPECT_FALSE(second.SetInstance());
    EXPECT_EQ(Jukebox::Instance(), &first);
    // The expected text spells the type with its namespace, so moving or renaming Jukebox changes
    // it.
    EXPECT_TRUE(fixture.log->Contains(
        Engine::LogLevel::Warning,
        "[SingletonComponent] Instance already set for type (anonymous namespace)::Jukebox"));
    EXPECT_TRUE(second.IsAlive()) << "the duplicate is left alone";
}

TEST(SingletonComponent, InstanceWithNothingInTheScenesWarnsAndIsEmpty) {
    TestSupport::WorldFixture fixture;
    EXPECT_EQ(Jukebox::Instance(), nullptr);
    EXPECT_FALSE(Jukebox::Exists());
    EXPECT_TRUE(fixture.log->Contains(Engine::LogLevel::Warning,
                                      "[SingletonComponent] Returning null instance for component of type "
                                      "(anonymous namespace)::Jukebox."));
}
