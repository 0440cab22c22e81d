#pragma once
// Angles: the game speaks degrees (yaw, field of view, turns), the maths libraries radians. A yaw
// is measured in the ground plane (x, z of the world, x, y of a Vector2): 0 looks along +z, 90
// along +x.
#include "engine/math/Vector.h"

#include <cmath>

namespace Engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegreesToRadians = kPi / 180;
inline constexpr float kRadiansToDegrees = 180 / kPi;

// The yaw that looks along `direction`, from -180 to 180.
inline float HeadingOf(Vector2 direction) { return std::atan2(direction.x, direction.y) * kRadiansToDegrees; }

// The same angle from 0 up to 360 (a yaw to store).
inline float Wrap360(float degrees) {
    degrees = std::fmod(degrees, 360.0f);
    return degrees < 0 ? degrees + 360.0f : degrees;
}

// The same angle from -180 up to 180 (a turn to make: the shorter way round).
inline float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}

} // namespace Engine
