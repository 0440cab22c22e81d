#include "toolkit/GridMap.h"

#include <cmath>
#include <limits>

namespace Toolkit {

GridMap::GridMap(int width, int height, float cellSize)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
      cellSize_(cellSize > 0 && std::isfinite(cellSize) ? cellSize : 1),
      kinds_(static_cast<std::size_t>(width_) * height_, CellKind::Floor),
      textures_(static_cast<std::size_t>(width_) * height_, 0) {}

CellKind GridMap::Kind(int x, int z) const {
    if (!InBounds({x, z})) return CellKind::Wall;
    return kinds_[Index({x, z})];
}

int GridMap::WallTexture(int x, int z) const {
    if (!InBounds({x, z})) return 0;
    return textures_[Index({x, z})];
}

void GridMap::SetCell(int x, int z, CellKind kind, int wallTexture) {
    if (!InBounds({x, z})) return;
    kinds_[Index({x, z})] = kind;
    textures_[Index({x, z})] = kind == CellKind::Wall ? static_cast<std::uint8_t>(wallTexture) : 0;
}

namespace {
// A cell coordinate for any float: non-finite and far-away positions land just outside the grid,
// which reads as wall, instead of overflowing the conversion.
int CellCoordinate(float position, float cellSize, int count) {
    const double cell = std::floor(static_cast<double>(position) / cellSize);
    if (!(cell >= -1)) return -1;
    return cell > count ? count : static_cast<int>(cell);
}
} // namespace

GridCell GridMap::CellAt(Engine::Vector2 p) const {
    return {CellCoordinate(p.x, cellSize_, width_), CellCoordinate(p.y, cellSize_, height_)};
}

Engine::Vector2 GridMap::CellCentre(GridCell cell) const {
    return {(cell.x + 0.5f) * cellSize_, (cell.z + 0.5f) * cellSize_};
}

bool GridMap::HasLineOfSight(Engine::Vector2 from, Engine::Vector2 to) const {
    // Outside the grid is wall, so a segment with an end outside is blocked.
    if (!IsFloor(CellAt(from)) || !IsFloor(CellAt(to))) return false;
    // Walks the cells the segment crosses, in order (a grid traversal in cell units).
    const double x0 = from.x / cellSize_, z0 = from.y / cellSize_;
    const double x1 = to.x / cellSize_, z1 = to.y / cellSize_;
    int cx = static_cast<int>(std::floor(x0)), cz = static_cast<int>(std::floor(z0));
    const int ex = static_cast<int>(std::floor(x1)), ez = static_cast<int>(std::floor(z1));
    const double dx = x1 - x0, dz = z1 - z0;
    const int sx = dx > 0 ? 1 : -1, sz = dz > 0 ? 1 : -1;
    constexpr double inf = std::numeric_limits<double>::infinity();
    const double stepX = dx != 0 ? std::abs(1 / dx) : inf;
    const double stepZ = dz != 0 ? std::abs(1 / dz) : inf;
    double nextX = dx != 0 ? (dx > 0 ? (cx + 1 - x0) : (x0 - cx)) * stepX : inf;
    double nextZ = dz != 0 ? (dz > 0 ? (cz + 1 - z0) : (z0 - cz)) * stepZ : inf;
    // A segment never crosses more cells than the sum of its extents, plus the two ends.
    const int limit = std::abs(ex - cx) + std::abs(ez - cz) + 2;
    for (int i = 0; i < limit; ++i) {
        if (IsWall(cx, cz)) return false;
        if (cx == ex && cz == ez) return true;
        if (nextX < nextZ) {
            cx += sx;
            nextX += stepX;
        } else if (nextZ < nextX) {
            cz += sz;
            nextZ += stepZ;
        } else {
            // Exactly through a corner: both side cells must be open, as a body could not squeeze by.
            if (IsWall(cx + sx, cz) || IsWall(cx, cz + sz)) return false;
            cx += sx;
            cz += sz;
            nextX += stepX;
            nextZ += stepZ;
        }
    }
    return !IsWall(ex, ez);
}

} // namespace Toolkit
