#pragma once
// An enemy's own sounds: its kind's attack each time it attacks and its cry when it falls, played
// through the sound-effect player, quieter the farther it is from the player, so a fight can be
// heard coming. It sits on the enemy's object.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "toolkit/Event.h"

namespace Toolkit {
class Enemy;
}

class EnemyVoice : public Engine::Component {
public:
    Engine::AudioClip* attackClip = nullptr;
    Engine::AudioClip* deathClip = nullptr;
    // World units at which a sound plays at half its volume.
    float halfVolumeDistance = 10;

    // The clips of a kind: "Sounds/Enemy" + kind + "Attack" and "Death".
    void LoadClipsOf(const std::string& kind);
    // How loud a sound from this far away plays (1 beside the player).
    float VolumeAt(float distance) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAttack(Toolkit::Enemy& enemy, bool hit);
    void OnDeath(Toolkit::Enemy& enemy, const Toolkit::EventArgs& args);
    void Play(Engine::AudioClip* clip, const Toolkit::Enemy& enemy) const;

    Engine::Ref<Toolkit::Enemy> enemy_;
};
