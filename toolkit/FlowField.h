#pragma once
// A breadth-first flow field over a grid map: every floor cell knows its step count to a target
// cell and the neighbour one step closer. Steps go to the eight neighbours, diagonals only where
// both side cells are floor, so a path never cuts a wall's corner. All enemies of a level share
// one field toward the player; the autoplay bot builds its own toward a target.
#include "toolkit/GridMap.h"

#include <vector>

namespace Toolkit {

class FlowField {
public:
    static constexpr int kUnreachable = -1;

    // Recomputes the field toward `target` (a wall or outside cell gives a field where nothing
    // is reachable).
    void Compute(const GridMap& map, GridCell target);

    bool Valid() const { return !distance_.empty(); }
    GridCell Target() const { return target_; }
    // Steps from a cell to the target; kUnreachable for walls, cells outside and cut-off cells.
    int Distance(GridCell cell) const;
    bool Reachable(GridCell cell) const { return Distance(cell) != kUnreachable; }
    // The neighbour one step closer to the target; the cell itself at the target or when unreachable.
    GridCell Next(GridCell cell) const;
    // The cells from `from` to the target, both included; empty when unreachable.
    std::vector<GridCell> PathFrom(GridCell from) const;

private:
    int width_ = 0, height_ = 0;
    GridCell target_;
    std::vector<int> distance_;
    std::vector<int> next_; // index of the next cell, -1 when none
    // The breadth-first queue, kept so that recomputing the field each time the player changes
    // cell allocates nothing.
    std::vector<int> queue_;
};

} // namespace Toolkit
