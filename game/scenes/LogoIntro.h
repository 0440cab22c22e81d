#pragma once
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/core/AnimationEvent.h"

// The logo's little animation: fades the logo in and plays the logo sound when it is half there.
class LogoIntro : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> group;
    Engine::Ref<Orsel::AnimationEvent> soundEvent;
    float fadeSeconds = 1.0f;

    void OnStart() override;
    void OnUpdate() override;

private:
    float elapsed_ = 0;
    bool soundPlayed_ = false;
};
