#pragma once
// The sound-effects switch: the global listener volume, kept under "isVolumeOff" in the engine's
// store. Music ignores the listener volume, so this never silences it.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <string>

class ToggleVolume : public Engine::Component {
public:
    Engine::Ref<Engine::Text> SoundTxt;
    Engine::Ref<Engine::Image> SoundImg;
    Engine::Sprite* volumeOff = nullptr;
    Engine::Sprite* volumeOn = nullptr;
    std::string isVolumeOff = "isVolumeOff";

    void toggleVolume();
    void OnStart() override;

private:
    void Apply(bool on);
};
