/*
 * Turns the attacked and death events of the Enemy on the same object into sounds while the
 * component is enabled. OnAttack and OnDeath only choose the clip; Play measures the distance to
 * the player, VolumeAt converts it to a volume scale, and SoundController plays the result.
 */
#include "game/audio/EnemyVoice.h"

#include "engine/core/Resources.h"
#include "game/audio/SoundController.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"

#include <algorithm>
#include <cmath>

namespace {
using Attacked = Toolkit::Event<Toolkit::Enemy&, bool>;
using Death = Toolkit::Event<Toolkit::Enemy&, const Toolkit::EventArgs&>;
} // namespace

void EnemyVoice::LoadClipsOf(const std::string& kind) {
    attackClip = Engine::Resources::Require<Engine::AudioClip>("Sounds/Enemy" + kind + "Attack");
    deathClip = Engine::Resources::Require<Engine::AudioClip>("Sounds/Enemy" + kind + "Death");
}

float EnemyVoice::VolumeAt(float distance) const {
    // An infinite or NaN distance gives silence instead of passing a meaningless volume on.
    if (!std::isfinite(distance)) return 0;
    // The floor of 0.1 keeps the division below valid when the setting is zero or negative.
    const float half = std::max(0.1f, halfVolumeDistance);
    // With a half distance of 10, a distance of 0 gives 1, 10 gives 1/2 and 30 gives 1/4; a
    // negative distance counts as 0.
    return 1.0f / (1.0f + std::max(0.0f, distance) / half);
}

void EnemyVoice::OnEnable() {
    enemy_ = GetComponent<Toolkit::Enemy>();
    if (auto* e = enemy_.Get()) {
        e->attacked.Subscribe(Attacked::Handler::Bind(this, &EnemyVoice::OnAttack));
        e->death.Subscribe(Death::Handler::Bind(this, &EnemyVoice::OnDeath));
    }
}

void EnemyVoice::OnDisable() {
    if (auto* e = enemy_.Get()) {
        // No subscription handle is kept, so the handlers are bound again from the same object and
        // methods as in OnEnable.
        e->attacked.Unsubscribe(Attacked::Handler::Bind(this, &EnemyVoice::OnAttack));
        e->death.Unsubscribe(Death::Handler::Bind(this, &EnemyVoice::OnDeath));
    }
}

void EnemyVoice::OnAttack(Toolkit::Enemy& enemy, bool) { Play(attackClip, enemy); }
void EnemyVoice::OnDeath(Toolkit::Enemy& enemy, const Toolkit::EventArgs&) { Play(deathClip, enemy); }

void EnemyVoice::Play(Engine::AudioClip* clip, const Toolkit::Enemy& enemy) const {
    auto* sound = SoundController::Sound.Get();
    if (!clip || !sound) return;
    // Without a level or a player the distance stays 0 and the clip plays at full scale.
    float distance = 0;
    if (const auto* level = Toolkit::LevelWorld::Find())
        if (const auto* player = level->Player()) distance = (enemy.Position() - player->Position()).Length();
    sound->PlayEffect(clip, VolumeAt(distance));
}
