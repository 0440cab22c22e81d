#include "toolkit/FlowField.h"

#include <algorithm>

namespace Toolkit {
namespace {
struct Step {
    int dx, dz;
};
// Straight steps first, so that among equally short ways the field prefers them.
constexpr Step kSteps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};

bool CanStep(const GridMap& map, GridCell from, Step s) {
    const GridCell to{from.x + s.dx, from.z + s.dz};
    if (!map.IsFloor(to)) return false;
    if (s.dx != 0 && s.dz != 0)
        return map.IsFloor({from.x + s.dx, from.z}) && map.IsFloor({from.x, from.z + s.dz});
    return true;
}
} // namespace

void FlowField::Compute(const GridMap& map, GridCell target) {
    width_ = map.Width();
    height_ = map.Height();
    target_ = target;
    const auto count = static_cast<std::size_t>(map.CellCount());
    distance_.assign(count, kUnreachable);
    next_.assign(count, -1);
    if (!map.IsFloor(target)) return;

    // Breadth-first over unit steps: diagonals count as one step, which keeps the field cheap and
    // the chase direct enough for a grid of rooms and corridors.
    queue_.clear();
    queue_.reserve(count);
    const int start = map.Index(target);
    distance_[start] = 0;
    next_[start] = start;
    queue_.push_back(start);
    for (std::size_t head = 0; head < queue_.size(); ++head) {
        const int index = queue_[head];
        const GridCell cell = map.CellOf(index);
        for (const Step s : kSteps) {
            // Steps are symmetric, so a cell reached from here may step back here.
            if (!CanStep(map, cell, s)) continue;
            const int neighbour = map.Index({cell.x + s.dx, cell.z + s.dz});
            if (distance_[neighbour] != kUnreachable) continue;
            distance_[neighbour] = distance_[index] + 1;
            next_[neighbour] = index;
            queue_.push_back(neighbour);
        }
    }
}

int FlowField::Distance(GridCell cell) const {
    if (cell.x < 0 || cell.z < 0 || cell.x >= width_ || cell.z >= height_) return kUnreachable;
    return distance_[static_cast<std::size_t>(cell.z) * width_ + cell.x];
}

GridCell FlowField::Next(GridCell cell) const {
    if (Distance(cell) <= 0) return cell;
    const int next = next_[static_cast<std::size_t>(cell.z) * width_ + cell.x];
    return {next % width_, next / width_};
}

std::vector<GridCell> FlowField::PathFrom(GridCell from) const {
    std::vector<GridCell> path;
    const int steps = Distance(from);
    if (steps == kUnreachable) return path;
    path.reserve(static_cast<std::size_t>(steps) + 1);
    GridCell cell = from;
    path.push_back(cell);
    for (int i = 0; i < steps; ++i)
        path.push_back(cell = Next(cell));
    return path;
}

} // namespace Toolkit
