#pragma once
// What the input reader polls from an on-screen stick; the game's touch controls implement it.
#include "engine/math/Vector.h"

namespace Toolkit {

class JoystickSource {
public:
    virtual ~JoystickSource() = default;
    // Current deflection; each component in -1..1, (0, 0) at rest.
    virtual Engine::Vector2 Input() const = 0;
    // The pointer that drives the stick, -1 when none; the reader does not look with that touch.
    virtual int PointerId() const = 0;
};

} // namespace Toolkit
