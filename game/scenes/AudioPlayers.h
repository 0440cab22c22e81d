#pragma once
// The persistent sound-effect and music players. The bootstrap scene creates the live pair; the
// menu scene carries a pair of its own (with the music button) that hands over and removes itself.
namespace Engine {
class World;
}
class MusicController;
class SoundController;

struct AudioPlayers {
    SoundController* sound;
    MusicController* music;
};

AudioPlayers AddAudioPlayers(Engine::World& world);
