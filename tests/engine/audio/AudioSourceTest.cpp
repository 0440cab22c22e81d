/*
 * Exercises AudioSource against a fake mixer that turns each callback into a short text, so a test
 * can compare a whole play history as one vector. The fixture installs that mixer and resets the
 * listener's volume and pause before each test, because all three are static state that outlives
 * one world. Playback time moves forward through the world fixture's frames: their number times
 * their step gives the seconds that pass.
 */
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct FakeMixer : AudioMixer {
    std::vector<std::string> heard;
    void Started(AudioSource&, AudioClip& clip, float volume, bool oneShot) override {
        // Four characters of std::to_string leave two decimals: 0.5 becomes "0.500000" and is
        // recorded as "0.50".
        heard.push_back(std::string(oneShot ? "one-shot " : "start ") + clip.Name() + " " +
                        std::to_string(volume).substr(0, 4));
    }
    void Stopped(AudioSource&) override { heard.push_back("stop"); }
    void Paused(AudioSource&, bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
};

class Audio : public ::testing::Test {
protected:
    TestSupport::WorldFixture fx;
    FakeMixer mixer;
    AudioClip clip;
    // Members are initialised in the order they are declared, so fx has to stand above source,
    // which is created in its world.
    AudioSource& source = fx.world().CreateObject("Speaker").AddComponent<AudioSource>();
    void SetUp() override {
        clip.SetName("shot");
        clip.length = 0.5f;
        AudioSource::SetMixer(&mixer);
        AudioListener::SetVolume(1);
        AudioListener::SetPause(false);
    }
    // The static pointer would otherwise outlast the mixer, which is destroyed with the test
    // object.
    void TearDown() override { AudioSource::SetMixer(nullptr); }
};

TEST_F(Audio, PlayPauseResumeStop) {
    source.clip = &clip;
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    source.Pause(); // twice: nothing new
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(mixer.heard, (std::vector<std::string>{"start shot 1.00", "pause", "resume", "stop"}));
}

TEST_F(Audio, NoClipNoSound) {
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_TRUE(mixer.heard.empty());
}

TEST_F(Audio, VolumeMuteAndTheListener) {
    struct Case {
        float volume, listener;
        bool mute, ignoreListener;
        float effective;
    };
    // The expected value is volume times listener volume, 0.5 * 0.5 = 0.25 in the second row;
    // ignoring the listener leaves 0.5, and mute gives 0.
    const Case cases[] = {
        {0.5f, 1, false, false, 0.5f},
        {0.5f, 0.5f, false, false, 0.25f},
        {0.5f, 0.5f, false, true, 0.5f},
        {0.5f, 1, true, false, 0},
    };
    for (const auto& c : cases) {
        source.volume = c.volume;
        source.mute = c.mute;
        source.ignoreListenerVolume = c.ignoreListener;
        AudioListener::SetVolume(c.listener);
        EXPECT_FLOAT_EQ(source.EffectiveVolume(), c.effective);
    }
    AudioListener::SetVolume(7);
    EXPECT_EQ(AudioListener::volume(), 1) << "clamped";
}

TEST_F(Audio, PlaysForTheClipsLengthInRealTimeUnlessLooping) {
    source.clip = &clip;
    source.Play();
    fx.world().SetTimeScale(0); // sound does not stop with the game's clock
    // Four frames make 0.4 s, short of the clip's 0.5 s; the two after them reach 0.6 s, past its
    // end.
    fx.Frames(4, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    fx.Frames(2, 0.1f);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    // 1.2 s is more than two lengths of the clip, so the position must have wrapped to stay below
    // 0.5.
    fx.Frames(12, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_LT(source.time(), clip.length);
}

TEST_F(Audio, TheListenerPauseHoldsThePosition) {
    source.clip = &clip;
    source.Play();
    AudioListener::SetPause(true);
    // A full second passes, twice the clip's length. Unlike the source's own Pause, the listener's
    // leaves isPlaying true.
    fx.Frames(10, 0.1f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
}

TEST_F(Audio, OneShotsAndPlayOnAwake) {
    source.PlayOneShot(&clip, 0.5f);
    source.mute = true;
    source.PlayOneShot(&clip);
    // The muted one-shot is counted although the mixer hears nothing of it.
    EXPECT_EQ(source.oneShotCount(), 2);
    EXPECT_EQ(mixer.heard, (std::vector<std::string>{"one-shot shot 0.50"}))
        << "a muted one-shot is not mixed";

    auto& object = fx.world().CreateObject("Awake");
    // Switched off first, so that the clip and playOnAwake are set before activation starts the
    // sound.
    object.SetActive(false);
    auto& awake = object.AddComponent<AudioSource>();
    awake.clip = &clip;
    awake.playOnAwake = true;
    object.SetActive(true);
    EXPECT_TRUE(awake.isPlaying());
    object.SetActive(false);
    EXPECT_FALSE(awake.isPlaying()) << "a disabled source stops";
}

} // namespace
