/*
 * Steps a one-second logo fade through time, checking its alpha near the start and after the end,
 * and that the sound starts in between.
 */
#include "game/scenes/LogoIntro.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST(LogoIntro, FadesTheLogoInAndPlaysTheSoundOnceHalfWay) {
    TestSupport::WorldFixture fixture;
    auto& logo = fixture.world().CreateObject("Logo");
    auto& group = logo.AddComponent<Engine::CanvasGroup>();
    auto& source = logo.AddComponent<Engine::AudioSource>();
    source.clip = Engine::Resources::Load<Engine::AudioClip>("Logo/LogoSound");
    auto& sound = logo.AddComponent<Orsel::AnimationEvent>();
    sound.logoSound = &source;
    auto& intro = logo.AddComponent<LogoIntro>();
    intro.group = &group;
    intro.soundEvent = &sound;
    intro.fadeSeconds = 1.0f;

    fixture.Frames(1);
    EXPECT_LT(group.alpha, 0.1f);
    // About 0.3 s is short of the half-way point at 0.5 s; the next 0.3 s passes it.
    fixture.Seconds(0.3f);
    EXPECT_FALSE(source.isPlaying());
    fixture.Seconds(0.3f);
    EXPECT_TRUE(source.isPlaying());
    // About 1.6 s in all, so alpha must stay at 1 once the fade is over.
    fixture.Seconds(1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}
