/*
 * Checks which clips the sound controller plays by putting a recording mixer behind the audio
 * sources. The mixer is installed before a test loads the menu, so one-shots are recorded from
 * loading onwards. Each test calls LoadMenu first and only then reads the controller from the
 * static Sound reference.
 */
#include "game/audio/SoundController.h"

#include "engine/ui/Animator.h"
#include "game/audio/BulletSound.h"
#include "game/audio/SlamSound.h"
#include "tests/game/MenuFixture.h"

#include <set>

namespace {
// Hears which clips the effects source plays.
class RecordingMixer : public Engine::AudioMixer {
public:
    void Started(Engine::AudioSource&, Engine::AudioClip& clip, float, bool oneShot) override {
        // Clips started in the ordinary way are left out, so the sizes asserted in the tests count
        // one-shot effects alone.
        if (oneShot) clips.push_back(&clip);
    }
    void Stopped(Engine::AudioSource&) override {}
    void Paused(Engine::AudioSource&, bool) override {}
    std::vector<Engine::AudioClip*> clips;
};

class SoundControllerTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        Engine::AudioSource::SetMixer(&mixer);
    }
    // The mixer is a member of the fixture while the registration is static, so it is withdrawn
    // before the member is destroyed.
    void TearDown() override { Engine::AudioSource::SetMixer(nullptr); }
    RecordingMixer mixer;
};
} // namespace

TEST_F(SoundControllerTest, EveryButtonOfTheMenuClicks) {
    LoadMenu();
    SoundController& sound = *SoundController::Sound;
    Tap("Menu/MainPanel/Weapons");
    Tap("Menu/Shop/Weapon1");
    // The shop button, the equipped weapon put on display, the weapon button.
    ASSERT_EQ(mixer.clips.size(), 3u);
    for (auto* clip : mixer.clips)
        EXPECT_EQ(clip, sound.SoundClips[0]);
    EXPECT_EQ(sound.audiosource->oneShotCount(), 3);
}

TEST_F(SoundControllerTest, ShotgunPlaysOnlyItsTwoVariantsAndTheHooksPlayTheirSounds) {
    LoadMenu();
    SoundController& sound = *SoundController::Sound;
    std::set<Engine::AudioClip*> played;
    // The variant can differ from play to play, so many plays are gathered into a set. If each
    // were picked with an even chance, sixty plays would miss one of the two only about 2 times in
    // 2^60.
    for (int i = 0; i < 60; ++i)
        sound.Shotgun();
    played.insert(mixer.clips.begin(), mixer.clips.end());
    EXPECT_EQ(played, (std::set<Engine::AudioClip*>{sound.SoundClips[1], sound.SoundClips[2]}));
    mixer.clips.clear();
    auto& animator = fx.world().CreateObject("Weapon").AddComponent<Engine::Animator>();
    BulletSound().OnStateEnter(animator);
    SlamSound().OnStateExit(animator);
    ASSERT_EQ(mixer.clips.size(), 2u);
    EXPECT_TRUE(mixer.clips[0] == sound.SoundClips[1] || mixer.clips[0] == sound.SoundClips[2]);
    EXPECT_EQ(mixer.clips[1], sound.SoundClips[4]);
}

TEST_F(SoundControllerTest, ASecondPlayerRemovesItselfAndAShortClipListIsHarmless) {
    LoadMenu();
    SoundController* first = SoundController::Sound.Get();
    EXPECT_EQ(fx.world().FindObjectsOfType<SoundController>().size(), 1u);
    // With two entries left, index 4, which Slam plays, lies past the end of the list.
    first->SoundClips.resize(2);
    for (int play = 0; play < 3; ++play)
        first->Slam();
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Warning),
              std::vector<std::string>{"SoundController: no sound clip 4"})
        << "said once, not at every play";
    first->SoundOFF();
    EXPECT_TRUE(first->audiosource->mute);
    first->SoundON();
    EXPECT_FALSE(first->audiosource->mute);
}
