// What the hosts take from the platform: the name SDL gives it (which picks the analytics suffix
// and the store pages) and the data folder, which on Linux stays where earlier versions kept it.
#include "app/platform/Platform.h"

#include "engine/core/Application.h"
#include "tests/support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(Platform, NamesThePlatformAsSdlDoesAndKeepsTodaysDataFolder) {
    EXPECT_EQ(PlatformName(), SDL_GetPlatform());
    // These builds are Linux ones, on either processor; Android's names itself "Android".
    EXPECT_EQ(PlatformName(), "Linux");
    EXPECT_EQ(PlatformDataFolder("", "Orsel Strike"), Engine::DefaultDataFolder("Orsel Strike"));
}

} // namespace
