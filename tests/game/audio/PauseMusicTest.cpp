/*
 * Checks that the component pauses and resumes the audio source beside it when two messages are
 * posted on the main message manager. The fixture puts both on one object and runs a frame before
 * playback starts. The tests then read the source right after posting, with no frame in between.
 */
#include "game/audio/PauseMusic.h"

#include "framework/core/MessageManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
class PauseMusicTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& object = fx.world().CreateObject("Music");
        source = &object.AddComponent<Engine::AudioSource>();
        source->clip = &clip;
        pause = &object.AddComponent<PauseMusic>();
        fx.Frames(1);
        source->Play();
    }
    void Post(const char* id) { Orsel::MessageManager::main().PostNotification(id); }
    TestSupport::WorldFixture fx;
    Engine::AudioClip clip;
    Engine::AudioSource* source = nullptr;
    PauseMusic* pause = nullptr;
};
} // namespace

TEST_F(PauseMusicTest, PausesAndResumesAroundAnAd) {
    Post(PauseMusic::PauseMusicMessageID);
    EXPECT_TRUE(source->isPaused());
    Post(PauseMusic::UnpauseMusicMessageID);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(PauseMusicTest, AResumeWithoutPauseLeavesMusicPlaying) {
    Post(PauseMusic::UnpauseMusicMessageID);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(PauseMusicTest, ADisabledComponentNoLongerListens) {
    // Only the pause message follows the disabling, so a source that still plays shows that
    // nothing reacted to it.
    pause->SetEnabled(false);
    Post(PauseMusic::PauseMusicMessageID);
    EXPECT_TRUE(source->isPlaying());
}
