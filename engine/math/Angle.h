#pragma once
// Angles: the game speaks degrees (yaw, field of view, turns), the maths libraries radians.

namespace Engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDegreesToRadians = kPi / 180;
inline constexpr float kRadiansToDegrees = 180 / kPi;

} // namespace Engine
