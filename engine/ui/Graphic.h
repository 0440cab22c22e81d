/*
 * Common base of visible elements; raycastTarget lets pointers land on them.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace Engine {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
};

} // namespace Engine
