/*
 * Checks the two ways the level answers what lies along a line: rays, which report the nearest
 * wall or living enemy, and the grid's line of sight, which looks at walls alone. Both work in
 * world units where a cell's centre is at half a cell, so the player in cell 1 stands at 1.5. The
 * last case feeds the grid extreme and non-finite positions.
 */
#include "tests/toolkit/LevelFixture.h"

#include <gtest/gtest.h>

#include <limits>

using ToolkitTest::LevelFixture;
using ToolkitTest::LevelOf;

TEST(LevelWorld, RaysStopAtWallsAndTakeTheNearestBody) {
    LevelFixture f(LevelOf({
        "##########",
        "#P..E..#E#",
        "##########",
    }));
    const Engine::Vector2 from = f.player().Position();
    const auto* self = &f.player().gameObject();

    // The last argument names the object to ignore; the ray starts inside the player's own body.
    auto hit = f.level().CastRay(from, {1, 0}, 50, self);
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.enemy, &f.enemy(0));
    // The centres are at x = 1.5 and 4.5, so the ray travels 3 less the enemy's radius.
    EXPECT_NEAR(hit.distance, 3 - f.enemy(0).stats.radius, 0.01f);

    // Past the first enemy's death the ray stops at the wall, never at the enemy behind it.
    f.enemy(0).ApplyDamage(1000);
    hit = f.level().CastRay(from, {1, 0}, 50, self);
    EXPECT_TRUE(hit.wall);
    EXPECT_NEAR(hit.point.x, 7, 0.01f);

    // Short of anything: no hit, the point is the range's end.
    hit = f.level().CastRay(from, {0, 0.5f}, 0.2f, self);
    EXPECT_FALSE(hit.hit);
    // The direction has length 0.5 but the range is still in world units: 1.5 + 0.2 = 1.7. Without
    // normalising it would end at 1.6.
    EXPECT_NEAR(hit.point.y, 1.7f, 1e-4f);

    // Unusable directions and ranges give no hit.
    EXPECT_FALSE(f.level().CastRay(from, {0, 0}, 10, self).hit);
    EXPECT_FALSE(f.level().CastRay(from, {1, 0}, -1, self).hit);
}

TEST(GridMap, LineOfSightIsBlockedByWallsAndTightCorners) {
    const auto level = LevelOf({
        "#####",
        "#...#",
        "#.#.#",
        "#...#",
        "#####",
    });
    const auto& map = level.map;
    EXPECT_TRUE(map.HasLineOfSight({1.5f, 1.5f}, {3.5f, 1.5f}));
    EXPECT_FALSE(map.HasLineOfSight({1.5f, 2.5f}, {3.5f, 2.5f}));
    EXPECT_TRUE(map.HasLineOfSight({1.2f, 1.2f}, {1.9f, 3.8f}));
    // Exactly through the corner between two walls' diagonal neighbours.
    EXPECT_FALSE(map.HasLineOfSight({1.5f, 1.5f}, {3.5f, 3.5f}));
    EXPECT_FALSE(map.HasLineOfSight({1.5f, 1.5f}, {-3, 1.5f}));
}

TEST(GridMap, PositionsFarOutsideOrNotFiniteReadAsWallAndNeverOverflow) {
    const Toolkit::GridMap map(4, 3, 2);
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(map.CellAt({3, 5}), (Toolkit::GridCell{1, 2}));
    // Cells are 2 units wide, so -0.5 falls in cell -1 and is not rounded to 0. 1e30 stops at 3,
    // one past the last row, because converting it to int directly would be undefined.
    EXPECT_EQ(map.CellAt({-0.5f, 1e30f}), (Toolkit::GridCell{-1, 3}));
    EXPECT_EQ(map.CellAt({nan, -inf}), (Toolkit::GridCell{-1, -1}));
    EXPECT_FALSE(map.IsFloor(map.CellAt({inf, 1})));
    EXPECT_TRUE(map.HasLineOfSight({1, 1}, {7, 5}));
    EXPECT_FALSE(map.HasLineOfSight({1, 1}, {1e30f, 5}));
    EXPECT_FALSE(map.HasLineOfSight({nan, 1}, {1, 1}));
}
