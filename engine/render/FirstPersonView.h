#pragma once
// What a first-person frame shows, in engine terms: a grid of wall cells seen from a camera, the
// characters standing in it as billboards, and the weapon in hand. The game fills one each frame
// from its level (the engine knows no level types); FirstPersonRenderer draws it.
//
// World coordinates are the horizontal plane (x, z); heights are metres above the floor. A yaw of
// 0 degrees looks along +z, 90 along +x.
#include "engine/math/Vector.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct Bitmap;

struct Billboard {
    Vector2 position;               // where it stands, (x, z)
    float width = 1, height = 1.8f; // metres
    const Bitmap* picture = nullptr;
    float flash = 0; // 0..1: how far it is washed towards white (a hit)
};

struct HeldWeapon {
    const Bitmap* picture = nullptr; // seen from behind, the muzzle towards the top left
    const Bitmap* muzzleFlash = nullptr;
    float recoil = 0;  // 0..1: just fired (kicked back, the flash shows) .. settled
    float lowered = 0; // 0..1: raised .. out of sight (reloading, switching)
    float bob = 0;     // walking phase in radians
};

struct FirstPersonView {
    // The grid: row-major z rows of `gridWidth` cells; 0 is floor, k > 0 a wall showing picture k.
    int gridWidth = 0, gridHeight = 0;
    float cellSize = 2;
    std::vector<std::uint8_t> cells;
    std::vector<const Bitmap*> wallPictures; // picture k is wallPictures[k - 1]; missing: grey

    Vector2 position;
    float yaw = 0;
    float fieldOfView = 75; // horizontal, degrees
    float eyeHeight = 1.6f;
    float wallHeight = 3;
    float fogDistance = 22; // metres at which walls are drawn at a third of their brightness
    Color ceiling{0.32f, 0.34f, 0.4f, 1};
    Color floor{0.36f, 0.3f, 0.24f, 1};

    std::vector<Billboard> billboards;
    HeldWeapon weapon;
    const Bitmap* crosshair = nullptr;
    float hurt = 0; // 0..1: red over the whole view after the player was hit
    // 0..1: a shot just hit (marks round the crosshair), red when it killed.
    float hitMarker = 0;
    bool hitMarkerKill = false;
    // 0..1: the player was just hit from `damageDirection` degrees off the view's heading (0
    // ahead, 90 to the right); a mark at the screen's edge points there.
    float damageMark = 0;
    float damageDirection = 0;

    std::uint8_t CellAt(int x, int z) const {
        if (x < 0 || z < 0 || x >= gridWidth || z >= gridHeight) return 1;
        return cells[static_cast<std::size_t>(z) * static_cast<std::size_t>(gridWidth) +
                     static_cast<std::size_t>(x)];
    }
};

} // namespace Engine
