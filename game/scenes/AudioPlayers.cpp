/*
 * Creates one object for sound effects and one for music, each with an audio source of its own
 * that is handed to its controller, so that the two can play and be switched independently. Clips
 * and sprites are loaded while the objects are built.
 */
#include "game/scenes/AudioPlayers.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/audio/MusicController.h"
#include "game/audio/PauseMusic.h"
#include "game/audio/SoundController.h"
#include "game/audio/ToggleVolume.h"

namespace {
Engine::AudioClip* Clip(const char* path) { return Engine::Resources::Require<Engine::AudioClip>(path); }
} // namespace

AudioPlayers AddAudioPlayers(Engine::World& world) {
    auto& soundObject = world.CreateObject("SoundController");
    auto& effects = soundObject.AddComponent<Engine::AudioSource>();
    auto& sound = soundObject.AddComponent<SoundController>();
    sound.audiosource = &effects;
    sound.SoundClips = {Clip("Sounds/Click"), Clip("Sounds/Shotgun1"), Clip("Sounds/Shotgun2"),
                        Clip("Sounds/Reload"), Clip("Sounds/Slam")};
    // Without labels: applies the stored sound switch at launch, before any settings panel opens.
    soundObject.AddComponent<ToggleVolume>();

    auto& musicObject = world.CreateObject("MusicController");
    auto& source = musicObject.AddComponent<Engine::AudioSource>();
    // The list below holds a single clip, so looping the source is what keeps the music going past
    // its end.
    source.loop = true;
    auto& music = musicObject.AddComponent<MusicController>();
    music.audiosource = &source;
    music.MusicClips = {Clip("Sounds/MenuMusic")};
    music.volumeOn = Engine::Resources::Require<Engine::Sprite>("UI/VolumeOn");
    music.volumeOff = Engine::Resources::Require<Engine::Sprite>("UI/VolumeOff");
    musicObject.AddComponent<PauseMusic>();
    // Both pointers refer to components held by the world's objects; the caller may use them for
    // wiring but must not delete them.
    return {&sound, &music};
}
