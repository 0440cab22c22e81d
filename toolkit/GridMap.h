#pragma once
// The level's floor plan: a grid of square cells in the horizontal plane (x, z). Cell (x, z)
// covers [x * cellSize, (x + 1) * cellSize) along x and the same along z, so world position
// (0, 0) is the outer corner of cell (0, 0). Everything outside the grid counts as wall.
//
// The map is plain data: the physics, the flow field, the renderer and the radar all read it, and
// nothing changes it once a level is loaded.
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Toolkit {

enum class CellKind : std::uint8_t { Floor, Wall };

struct GridCell {
    int x = 0, z = 0;
    friend bool operator==(GridCell a, GridCell b) { return a.x == b.x && a.z == b.z; }
    friend bool operator!=(GridCell a, GridCell b) { return !(a == b); }
};

class GridMap {
public:
    GridMap() = default;
    // A map of floor cells with walls nowhere; cellSize must be positive.
    GridMap(int width, int height, float cellSize);

    int Width() const { return width_; }
    int Height() const { return height_; }
    float CellSize() const { return cellSize_; }

    bool InBounds(GridCell cell) const {
        return cell.x >= 0 && cell.z >= 0 && cell.x < width_ && cell.z < height_;
    }
    // Outside the grid: Wall.
    CellKind Kind(int x, int z) const;
    CellKind Kind(GridCell cell) const { return Kind(cell.x, cell.z); }
    bool IsWall(int x, int z) const { return Kind(x, z) == CellKind::Wall; }
    bool IsFloor(GridCell cell) const { return Kind(cell) == CellKind::Floor; }
    // Which picture a wall cell shows (0 for floor cells and outside the grid).
    int WallTexture(int x, int z) const;

    void SetCell(int x, int z, CellKind kind, int wallTexture = 0);

    // The cell that holds a world position (x, z); positions outside (or not finite) give a cell
    // just outside the grid.
    GridCell CellAt(Engine::Vector2 position) const;
    Engine::Vector2 CellCentre(GridCell cell) const;
    // Index of a cell in row-major order (z rows of `Width()` cells); only for cells in bounds.
    int Index(GridCell cell) const { return cell.z * width_ + cell.x; }
    GridCell CellOf(int index) const { return {index % width_, index / width_}; }
    int CellCount() const { return width_ * height_; }

    // True when the straight segment between two world positions crosses no wall cell (both
    // endpoints' cells included, so an end outside the grid is blocked).
    bool HasLineOfSight(Engine::Vector2 from, Engine::Vector2 to) const;

private:
    int width_ = 0, height_ = 0;
    float cellSize_ = 1;
    std::vector<CellKind> kinds_;
    std::vector<std::uint8_t> textures_;
};

} // namespace Toolkit
