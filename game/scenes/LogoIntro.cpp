/*
 * Turns elapsed time into one clamped fraction that drives both alpha and sound.
 */
#include "game/scenes/LogoIntro.h"

#include "engine/core/Time.h"

#include <algorithm>

void LogoIntro::OnStart() {
    if (auto* g = group.Get()) g->alpha = 0;
}

void LogoIntro::OnUpdate() {
    elapsed_ += Engine::Time::deltaTime();
    // A zero or negative fadeSeconds completes the fade on the first update.
    const float t = fadeSeconds > 0 ? std::min(1.0f, elapsed_ / fadeSeconds) : 1.0f;
    if (auto* g = group.Get()) g->alpha = t;
    if (!soundPlayed_ && t >= 0.5f) {
        // Latched even if soundEvent is empty, so there is no retry.
        soundPlayed_ = true;
        if (auto* e = soundEvent.Get()) e->PlayLogoSound();
    }
}
