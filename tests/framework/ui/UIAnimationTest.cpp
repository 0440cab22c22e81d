/*
 * Checks how a UIAnimation tween carries one value of a UI element from its start to its end while
 * the test world runs frames of fixed length. A test takes its tween from a static creator or adds
 * the component and fills in its fields, and the tween finds what to change on its own object.
 * Where time matters the order is the same: set up the fields, start the tween, run a counted
 * number of frames, then read the element. Expected numbers follow from frames times 0.1 s,
 * divided by the duration.
 */
#include "framework/ui/UIAnimation.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Orsel::UIAnimation;

namespace {

constexpr float kFrame = 0.1f;

class UIAnimationTest : public ::testing::Test {
protected:
    // Makes a new object on each call, so two calls in one test give two independent elements.
    Engine::RectTransform& Element(const std::string& name = "Element") {
        return fx.world().CreateObject(name).AddComponent<Engine::RectTransform>();
    }
    // Frames of 0.1 s each.
    void Frames(int count) { fx.Frames(count, kFrame); }

    TestSupport::WorldFixture fx;
};

// The tween goes to 1 in 1 s and its start value is left alone, so ValueAt returns the eased
// fraction itself. At half time EaseIn gives 0.5 cubed, 0.125, and EaseOut mirrors it with 1 -
// 0.125 = 0.875.
TEST_F(UIAnimationTest, EasingStyles) {
    auto& tween = Element().gameObject().AddComponent<UIAnimation>();
    tween.duration = 1;
    tween.toValue = 1;
    struct Case {
        UIAnimation::Style style;
        float at, eased;
    };
    // The middle key lies above 1 on purpose: a custom curve may overshoot, and 1.5 must come
    // through unclamped. Time is clamped, though, as the last case shows: 2 s into a 1 s tween
    // still gives 1.
    tween.animationCurve = Engine::AnimationCurve{{0, 0}, {0.5f, 1.5f}, {1, 1}};
    for (const Case& c :
         {Case{UIAnimation::Style::Linear, 0.5f, 0.5f}, Case{UIAnimation::Style::EaseIn, 0.5f, 0.125f},
          Case{UIAnimation::Style::EaseOut, 0.5f, 0.875f}, Case{UIAnimation::Style::Custom, 0.5f, 1.5f},
          Case{UIAnimation::Style::Linear, 2.0f, 1.0f}}) {
        tween.style = c.style;
        EXPECT_FLOAT_EQ(tween.ValueAt(c.at), c.eased);
    }
    // With no duration there is no fraction to compute, so the tween counts as complete already at
    // time 0.
    tween.duration = 0;
    EXPECT_FLOAT_EQ(tween.EasedAt(0), 1);
}

TEST_F(UIAnimationTest, MovesTheAnchoredPositionAndRemovesItselfAtTheEnd) {
    auto& rect = Element();
    rect.anchoredPosition = {5, 7};
    bool finished = false;
    // This overload takes only an end and a duration; the start is the element's current x, here
    // 5.
    auto& tween = UIAnimation::PositionX(rect, 10, 0.4f);
    tween.SetOnAnimationFinished(
        [&](Engine::GameObject& object) { finished = &object == &rect.gameObject(); });
    tween.Play();
    Frames(2);
    // 0.2 s of 0.4 s is half the way: 5 + (10 - 5) * 0.5 = 7.5. The y value must keep its 7,
    // because the tween writes one axis only.
    EXPECT_NEAR(rect.anchoredPosition.x, 7.5f, 1e-4);
    EXPECT_EQ(rect.anchoredPosition.y, 7);
    // Brings the total to 0.5 s, one frame more than the duration, so the end is passed whatever
    // the rounding of the summed frame times.
    Frames(3);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 10);
    EXPECT_TRUE(finished);
    EXPECT_EQ(UIAnimation::GetAnimation(rect.gameObject(), UIAnimation::Type::PositionX), nullptr);
}

TEST_F(UIAnimationTest, ADurationOfZeroAppliesTheEndOnItsFirstFrameAndEnds) {
    auto& rect = Element();
    UIAnimation::Width(rect, 0, 300, 0).Play();
    Frames(1);
    EXPECT_EQ(rect.sizeDelta.x, 300);
    EXPECT_EQ(UIAnimation::GetAnimation(rect.gameObject(), UIAnimation::Type::Width),
              nullptr); // ended and removed
}

// Both loops last 0.2 s, which is two frames a run. Reverse swaps direction at each end, while
// Repeat goes back to its start value.
TEST_F(UIAnimationTest, ReverseAlternatesAndRepeatJumpsBack) {
    auto& rect = Element();
    auto& reverse = rect.gameObject().AddComponent<UIAnimation>();
    reverse.type = UIAnimation::Type::PositionY;
    reverse.loopType = UIAnimation::LoopType::Reverse;
    reverse.duration = 0.2f;
    reverse.toValue = 10;
    reverse.Play();
    std::vector<float> ends;
    for (int run = 0; run < 4; ++run) {
        Frames(2);
        ends.push_back(rect.anchoredPosition.y);
    }
    // Compared exactly, so each run has to land on its end value without carrying a rounding error
    // into the next.
    EXPECT_EQ(ends, (std::vector<float>{10, 0, 10, 0}));
    EXPECT_TRUE(reverse.IsPlaying());

    auto& other = Element("Other");
    auto& repeat = other.gameObject().AddComponent<UIAnimation>();
    repeat.type = UIAnimation::Type::Height;
    repeat.loopType = UIAnimation::LoopType::Repeat;
    repeat.duration = 0.2f;
    repeat.fromValue = 100;
    repeat.toValue = 200;
    // Makes Play itself write the start value, which is why the height is already 100 before a
    // frame has run.
    repeat.startOnFirstFrame = true;
    repeat.Play();
    EXPECT_EQ(other.sizeDelta.y, 100);
    Frames(2);
    EXPECT_EQ(other.sizeDelta.y, 100); // ended at 200 and started again from 100
    Frames(1);
    // The third frame is the first of the second run: 100 + (200 - 100) * 0.1 / 0.2 = 150.
    EXPECT_NEAR(other.sizeDelta.y, 150, 1e-3);
}

TEST_F(UIAnimationTest, AnAlphaTweenAddsAGroupThatLetsTouchesThroughAndTakesItAway) {
    auto& object = Element().gameObject();
    UIAnimation::Alpha(object, 1, 0, 0.2f).Play();
    // The group exists as soon as Play returns. It is there only to carry the alpha, so it must
    // not start blocking raycasts on the element.
    auto* group = object.GetComponent<Engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts);
    Frames(1);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    // Passes the end of the tween, which removes the group it added; the group pointer must not be
    // used after this.
    Frames(2);
    EXPECT_EQ(object.GetComponent<Engine::CanvasGroup>(), nullptr);

    // A group that was there already stays.
    auto& own = object.AddComponent<Engine::CanvasGroup>();
    UIAnimation::Alpha(object, 0, 0.1f).Play();
    Frames(2);
    EXPECT_EQ(object.GetComponent<Engine::CanvasGroup>(), &own);
    EXPECT_EQ(own.alpha, 0);
}

TEST_F(UIAnimationTest, AMissingTargetIsReportedAndNothingPlays) {
    auto& bare = fx.world().CreateObject("Bare");
    auto& tween = bare.AddComponent<UIAnimation>();
    tween.type = UIAnimation::Type::PositionX;
    tween.duration = 1;
    tween.Play();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Error,
                                 "UIAnimation PositionX on Bare: no RectTransform to animate"));
    // The type decides which component is needed, so the same tween now looks for a Graphic and
    // reports that one instead.
    tween.type = UIAnimation::Type::Color;
    tween.Play();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(
        fx.log->Contains(Engine::LogLevel::Error, "UIAnimation Color on Bare: no Graphic to animate"));
}

// At 0.2 s of 0.4 s the curve gives 2. Unclamped, red would be 2 and green 1; held to the end
// colour they are 1 and 0.5. Colours thus differ from plain values, which may overshoot.
TEST_F(UIAnimationTest, ColourChannelsBlendClampedToTheEnds) {
    auto& image = Element().gameObject().AddComponent<Engine::Image>();
    image.color = {0, 0, 0, 1};
    auto& tween = UIAnimation::Color(image, Engine::Color{1, 0.5f, 0, 1}, 0.4f);
    tween.style = UIAnimation::Style::Custom;
    tween.animationCurve = Engine::AnimationCurve{{0, 0}, {0.5f, 2}, {1, 1}};
    tween.Play();
    Frames(2);
    EXPECT_EQ(image.color, (Engine::Color{1, 0.5f, 0, 1}));
}

TEST_F(UIAnimationTest, CreatorsReuseTheElementsTweenOfAKind) {
    auto& rect = Element();
    auto& first = UIAnimation::ScaleX(rect, 2, 1);
    // Four arguments mean from 0 to 3 in 2 s. The call finds the ScaleX tween made above and
    // overwrites its settings, so the element never has two creators' tweens competing for one
    // value. Giving a start value also switches useCurrentFrom off.
    auto& again = UIAnimation::ScaleX(rect, 0, 3, 2);
    EXPECT_EQ(&first, &again);
    EXPECT_FALSE(again.useCurrentFrom);
    EXPECT_EQ(again.toValue, 3);
    EXPECT_TRUE(again.destroyOnFinish);
    auto& other = UIAnimation::ScaleY(rect, 2, 1);
    EXPECT_NE(&other, &first);
    UIAnimation::DestroyAllAnimations(rect.gameObject());
    EXPECT_NE(&UIAnimation::ScaleX(rect, 2, 1), &first); // a removed one is not reused
}

TEST_F(UIAnimationTest, StartDelayHoldsTheRunAndGroupsPlayAndStopById) {
    auto& rect = Element();
    auto& tween = rect.gameObject().AddComponent<UIAnimation>();
    tween.id = "intro";
    tween.type = UIAnimation::Type::RotationZ;
    tween.duration = 0.2f;
    tween.toValue = 90;
    tween.startDelay = 0.25f;
    Frames(1);
    UIAnimation::PlayAllById(rect.gameObject(), "intro");
    Frames(2);
    EXPECT_EQ(rect.rotation, 0);
    // 0.4 s after the start the 0.25 s delay is over, but delay plus duration, 0.45 s, is not, so
    // the stop below falls in the middle of a run.
    Frames(2);
    EXPECT_GT(rect.rotation, 0);
    UIAnimation::StopAllById(rect.gameObject(), "intro");
    const float stopped = rect.rotation;
    Frames(2);
    // Stopping leaves the value where it was, neither reset to 0 nor finished to 90, and the
    // component can still be found by its id.
    EXPECT_EQ(rect.rotation, stopped);
    EXPECT_EQ(UIAnimation::GetAnimationsById(rect.gameObject(), "intro").size(), 1u);
    EXPECT_TRUE(UIAnimation::GetAnimationsById(rect.gameObject(), "other").empty());
}

TEST_F(UIAnimationTest, RunsWhileTheGameIsPaused) {
    auto& rect = Element();
    // A time scale of 0 stops scaled time, so the tween reaches its end only if it counts unscaled
    // time.
    fx.world().SetTimeScale(0);
    UIAnimation::PositionX(rect, 0, 10, 0.2f).Play();
    Frames(2);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.x, 10);
}

TEST_F(UIAnimationTest, PlaysOnStartWhenAsked) {
    auto& rect = Element();
    auto& tween = rect.gameObject().AddComponent<UIAnimation>();
    tween.type = UIAnimation::Type::ScaleY;
    tween.duration = 0.1f;
    tween.fromValue = 0;
    tween.toValue = 3;
    // Set before the first frame runs, so the tween finds it when it starts; no Play call follows.
    tween.playOnStart = true;
    Frames(2);
    EXPECT_FLOAT_EQ(rect.gameObject().transform.localScale.y, 3);
}

} // namespace
