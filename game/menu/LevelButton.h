#pragma once
// One button of the level strip: playable or padlocked, from the level's unlock flag.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

class LevelButton : public Engine::Component {
public:
    static constexpr const char* CompleteKey = "complete";
    int num = 1;
    Engine::Ref<Engine::Text> number;
    Engine::Ref<Engine::Image> locked;

    // Level 1 always; level N once "complete" + N is non-zero in the engine's store.
    static bool IsUnlocked(int level);
    static std::string CompleteKeyOf(int level) { return CompleteKey + std::to_string(level); }

    void OnStart() override;
};
