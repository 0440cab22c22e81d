#include "tests/toolkit/LevelFixture.h"

#include <gtest/gtest.h>

using ToolkitTest::LevelFixture;
using ToolkitTest::LevelOf;

TEST(LevelWorld, PlayerWalksForwardUntilTheWallStopsIt) {
    LevelFixture f(LevelOf({
        "######",
        "#P...#",
        "######",
    }));
    f.player().SetYaw(90); // along +x
    Engine::Input::SetKey("w", true);
    f.Frames(180);
    const auto p = f.player().Position();
    // The far wall's face is at x = 5; the body's radius keeps its centre off it.
    EXPECT_NEAR(p.x, 5 - f.player().GetWalker().radius, 0.02f);
    EXPECT_NEAR(p.y, 1.5f, 0.02f);
}
