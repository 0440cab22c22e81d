#pragma once
#include "engine/core/Component.h"

namespace Engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
};

} // namespace Engine
