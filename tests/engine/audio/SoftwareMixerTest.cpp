/*
 * Measures the samples the software mixer puts out while real AudioSource calls drive it. The clip
 * has a constant level of 0.5, so one left sample shows the gain in force: at source volume 0.5 it
 * reads 0.25. Level syncs the mixer with the sources and then mixes, which also moves playback on,
 * so the tests count the frames they have used against the clip's 100.
 */
#include "engine/audio/SoftwareMixer.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A constant-level clip at the mixer's own rate, so one clip frame is one output frame.
class SoftwareMixerTest : public ::testing::Test {
protected:
    SoftwareMixerTest() : mixer(8000) {
        clip.sampleRate = 8000;
        clip.channels = 1;
        clip.samples.assign(100, 16384); // half scale, 100 frames
        clip.length = 100.0f / 8000;
        Engine::AudioSource::SetMixer(&mixer);
        source = &fixture.world().CreateObject("Speaker").AddComponent<Engine::AudioSource>();
        source->clip = &clip;
        fixture.Frames(1);
    }
    ~SoftwareMixerTest() override {
        // Members are destroyed in reverse order, the mixer before the fixture and its world, so
        // the static pointer is cleared while both still exist.
        Engine::AudioSource::SetMixer(nullptr);
        Engine::AudioListener::SetVolume(1);
        Engine::AudioListener::SetPause(false);
    }
    // The left channel's level over the next `frames` output frames (all equal for this clip).
    float Level(int frames = 10) {
        // Left and right samples alternate, two floats to a frame. The result is the first frame's
        // left sample, so a voice that ends partway through the buffer still reads as sounding.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2);
        mixer.Sync();
        mixer.Mix(out.data(), frames);
        return out[0];
    }
    TestSupport::WorldFixture fixture;
    Engine::SoftwareMixer mixer;
    Engine::AudioClip clip;
    Engine::AudioSource* source = nullptr;
};

} // namespace

TEST_F(SoftwareMixerTest, AClipPlaysToItsEndThenFallsSilentAndLoopingMusicGoesOn) {
    source->Play();
    EXPECT_NEAR(Level(60), 0.5f, 1e-3f);
    EXPECT_NEAR(Level(60), 0.5f, 1e-3f) << "frames 60..99 still play";
    EXPECT_EQ(Level(10), 0) << "past the end";
    mixer.Sync();
    EXPECT_EQ(mixer.VoiceCount(), 0u);

    source->loop = true;
    source->Play();
    Level(90);
    EXPECT_NEAR(Level(30), 0.5f, 1e-3f) << "wraps around to the start";
    // 90 and 30 frames make 120, more than the clip's 100, and the looping voice is still counted.
    EXPECT_EQ(mixer.VoiceCount(), 1u);
}

TEST_F(SoftwareMixerTest, VolumesMuteTheListenerAndPauseShapeWhatIsHeard) {
    source->loop = true;
    source->volume = 0.5f;
    source->Play();
    EXPECT_NEAR(Level(), 0.25f, 1e-3f);
    Engine::AudioListener::SetVolume(0.5f);
    EXPECT_NEAR(Level(), 0.125f, 1e-3f) << "the listener volume scales the source";
    source->ignoreListenerVolume = true;
    EXPECT_NEAR(Level(), 0.25f, 1e-3f) << "unless the source ignores it (the music)";
    // ignoreListenerVolume is still set here, and mute silences the source all the same.
    source->mute = true;
    EXPECT_EQ(Level(), 0);
    source->mute = false;
    source->Pause();
    EXPECT_EQ(Level(), 0) << "paused around an ad";
    source->UnPause();
    EXPECT_NEAR(Level(), 0.25f, 1e-3f);
    // The flag that ignores the listener's volume gives no exemption from the listener's pause.
    Engine::AudioListener::SetPause(true);
    EXPECT_EQ(Level(), 0) << "the listener's pause silences everything";
}

TEST_F(SoftwareMixerTest, OneShotsPlayOverTheClipAndStopOrDestructionEndsTheSourcesVoice) {
    source->loop = true;
    source->Play();
    source->PlayOneShot(&clip, 0.5f);
    // 0.5 from the clip plus 0.5 * 0.5 from the one-shot.
    EXPECT_NEAR(Level(), 0.75f, 1e-3f) << "the one-shot at half volume over the music";
    source->Stop();
    EXPECT_NEAR(Level(), 0.25f, 1e-3f) << "the one-shot plays on";
    source->Play();
    // The component goes with its object, so source dangles from here on and must not be used
    // again.
    fixture.world().DestroyImmediate(&source->gameObject());
    mixer.Sync();
    // Two readings have used 20 of the one-shot's 100 frames, so 200 more run past its end, while
    // the first sample is still 0.5 * 0.5.
    EXPECT_EQ(Level(200), 0.25f) << "only the one-shot is left, until its end";
    mixer.Sync();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(SoftwareMixerTest, LoudVoicesAreClippedAndAStereoOrResampledClipIsReadRight) {
    Engine::AudioClip loud;
    loud.sampleRate = 8000;
    loud.channels = 1;
    loud.samples.assign(100, 32767);
    source->PlayOneShot(&loud);
    source->PlayOneShot(&loud);
    // Each voice is just under full scale, so the sum of nearly 2 is cut to exactly 1.
    EXPECT_EQ(Level(), 1.0f);
    mixer.Sync();

    Engine::AudioClip stereo;
    stereo.sampleRate = 4000; // half the output rate: each clip frame lasts two output frames
    stereo.channels = 2;
    // Left and right alternate, so the three frames are (0, 0.5), (0.5, 0) and (0.5, 0).
    stereo.samples = {0, 16384, 16384, 0, 16384, 0};
    stereo.length = 3.0f / 4000;
    Engine::SoftwareMixer fresh(8000);
    Engine::AudioSource::SetMixer(&fresh);
    source = &fixture.world().CreateObject("Stereo").AddComponent<Engine::AudioSource>();
    source->PlayOneShot(&stereo);
    std::vector<float> out(12);
    // Mixed without a Sync: the one-shot has its voice as soon as PlayOneShot returns.
    fresh.Mix(out.data(), 6);
    EXPECT_NEAR(out[0], 0, 1e-3f);
    EXPECT_NEAR(out[1], 0.5f, 1e-3f) << "right channel of the first frame";
    // Index 2 is the left sample of the second output frame, at clip position 0.5: midway between
    // 0 and 0.5.
    EXPECT_NEAR(out[2], 0.25f, 1e-3f) << "halfway between the first two frames";
    // fresh is a local and is gone before the fixture's destructor runs, so the static pointer is
    // cleared here.
    Engine::AudioSource::SetMixer(nullptr);
}
