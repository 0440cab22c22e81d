#pragma once
// Keeps an icon just before the text of a right-aligned label, whatever the text's length: the
// cash ends at the screen's corner and its coin stays beside its first digit. The icon and the
// label share their parent and their anchor.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class LeadingIcon : public Engine::Component {
public:
    Engine::Ref<Engine::Text> label;
    float gap = 10; // canvas units between the icon and the text

    void OnLateUpdate() override;
};
