#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace Orsel {

// Called by the logo animation at the frame where the logo sound belongs.
class AnimationEvent : public Engine::Component {
public:
    Engine::Ref<Engine::AudioSource> logoSound;
    void PlayLogoSound() {
        if (auto* source = logoSound.Get()) source->Play();
    }
};

} // namespace Orsel
