/*
 * Checks the step counts and paths that a FlowField computes towards one target cell, on small
 * maps drawn as text. The expected distances can be counted by hand in the drawings.
 */
#include "toolkit/FlowField.h"

#include <gtest/gtest.h>

namespace {
using Toolkit::CellKind;
using Toolkit::FlowField;
using Toolkit::GridCell;
using Toolkit::GridMap;

// The first string is z = 0 and a character's place in it is x. Rows must be as long as the first,
// whose size sets the width.
GridMap MapOf(const std::vector<std::string>& rows) {
    GridMap map(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), 1);
    for (int z = 0; z < map.Height(); ++z)
        for (int x = 0; x < map.Width(); ++x)
            if (rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)] == '#')
                map.SetCell(x, z, CellKind::Wall, 1);
    return map;
}
} // namespace

TEST(FlowField, CountsStepsAroundWallsWithoutCuttingCorners) {
    const GridMap map = MapOf({
        ".....",
        ".###.",
        ".#...",
        ".#.#.",
    });
    FlowField field;
    field.Compute(map, {2, 2});
    EXPECT_EQ(field.Distance({2, 2}), 0);
    EXPECT_EQ(field.Distance({3, 2}), 1);
    EXPECT_EQ(field.Distance({4, 1}), 3); // no diagonal past the wall at (3, 1)
    // (0, 3) lies behind the wall column: up and over the top, never through (1, 1)'s corner.
    EXPECT_EQ(field.Distance({0, 3}), 11);
    // A wall cell and a cell outside the 5 by 4 map give the same answer.
    EXPECT_EQ(field.Distance({1, 1}), FlowField::kUnreachable);
    EXPECT_EQ(field.Distance({9, 9}), FlowField::kUnreachable);
    const auto path = field.PathFrom({0, 3});
    // Eleven steps make twelve cells, because the path holds both the start and the target.
    ASSERT_EQ(path.size(), 12u);
    EXPECT_EQ(path.front(), (GridCell{0, 3}));
    EXPECT_EQ(path.back(), (GridCell{2, 2}));
    for (const GridCell c : path)
        EXPECT_TRUE(map.IsFloor(c));
}

TEST(FlowField, CutOffCellsAndWallTargetsAreUnreachable) {
    const GridMap map = MapOf({
        "..#..",
        "..#..",
    });
    FlowField field;
    field.Compute(map, {0, 0});
    EXPECT_FALSE(field.Reachable({4, 1}));
    EXPECT_EQ(field.Next({4, 1}), (GridCell{4, 1}));
    EXPECT_TRUE(field.PathFrom({4, 1}).empty());
    // The same field is used again: (0, 0) had distance 0 before, so this also shows that old
    // distances do not survive a new Compute.
    field.Compute(map, {2, 0});
    EXPECT_FALSE(field.Reachable({0, 0}));
}
