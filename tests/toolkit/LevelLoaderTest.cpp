/*
 * Loads shipped level 1 from the content directory and pins its size, start cell, enemy count and
 * two walls, so an edit to that level can require new numbers here.
 */
#include "toolkit/LevelLoader.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(LevelLoader, ReadsTheFirstShippedLevel) {
    TestSupport::WorldFixture f;
    const auto level = Toolkit::LevelLoader::LoadLevel(1);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->number, 1);
    EXPECT_EQ(level->map.Width(), 12);
    EXPECT_EQ(level->map.Height(), 10);
    EXPECT_TRUE(level->map.IsWall(0, 0));
    EXPECT_EQ(level->map.WallTexture(7, 6), 2);
    EXPECT_EQ(level->playerStart, (Toolkit::GridCell{2, 1}));
    EXPECT_EQ(level->enemies.size(), 3u);
}
