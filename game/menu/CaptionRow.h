#pragma once
// Gives a row of buttons one caption size, the largest at which every caption fits, so that the
// longest caption in a language ("DINERO GRATIS") does not stand out smaller than its neighbours.
// The captions keep their own best fit below that size.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <vector>

class CaptionRow : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Text>> captions;
    int largest = 0; // the captions' size before the row set it; taken from the first when 0

    void OnLateUpdate() override;
};
