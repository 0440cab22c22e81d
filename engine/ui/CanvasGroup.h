/*
 * Settings that buttons and pointer routing look up through the parents.
 */
#pragma once
#include "engine/core/Component.h"

namespace Engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace Engine
