/*
 * Follows a Popup through its states: it starts as Shown, Initialize hides it, Show runs through
 * Showing to Shown, and Hide through Hidding to Hidden. The fixture builds a panel with a linear
 * 0.2 second animation and advances it in steps of 0.05 seconds, so values halfway can be checked.
 * The callback given to Show is called from Hide, before the fade-out has run.
 */
#include "framework/ui/Popup.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/UIAnimation.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <any>

using Orsel::Popup;
using State = Orsel::Popup::State;

namespace {

// A panel that stays when hidden, and remembers what its hooks were given.
class KeptPopup : public Popup {
public:
    std::vector<std::any> shownWith;
    int hidings = 0;

protected:
    void OnShowing(const std::vector<std::any>& inData) override { shownWith = inData; }
    // Replaces the base hook without calling it. That keeps the object alive after hiding, so
    // state and counters can still be read; a plain Popup is destroyed.
    void OnHiding() override { ++hidings; }
};

class PopupTest : public ::testing::Test {
protected:
    // Leaves the panel uninitialised, so a test has to call Initialize before Show can succeed.
    template <class P = KeptPopup> P& Make() {
        auto& object = fx.world().CreateObject("Panel");
        object.AddComponent<Engine::RectTransform>();
        auto& content = fx.world().CreateObject("Content", &object);
        container = &content.AddComponent<Engine::RectTransform>();
        auto& popup = object.AddComponent<P>();
        popup.animDuration = 0.2f;
        popup.animCurve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
        popup.animContainer = container;
        return popup;
    }
    // Four of these steps fill the 0.2 second animation; the tests run five to have one to spare.
    void Frames(int count) { fx.Frames(count, 0.05f); }

    TestSupport::WorldFixture fx;
    Engine::RectTransform* container = nullptr;
};

TEST_F(PopupTest, ShowRightAfterCreationIsRefused) {
    auto& popup = Make();
    EXPECT_EQ(popup.state(), State::Shown);
    // Show is refused unless the panel is hidden, and a new one counts as shown.
    EXPECT_FALSE(popup.Show());
}

TEST_F(PopupTest, ShowsWithAFadeAndAScaleUpThenHidesWithAFade) {
    auto& popup = Make();
    popup.Initialize();
    EXPECT_FALSE(popup.gameObject().ActiveSelf());
    EXPECT_EQ(popup.CG().alpha, 0);
    ASSERT_TRUE(popup.Show({std::any(7)}, nullptr));
    EXPECT_EQ(popup.state(), State::Showing);
    EXPECT_TRUE(popup.gameObject().ActiveSelf());
    // The hook has received the data by the time Show returns, with no frame in between.
    EXPECT_EQ(std::any_cast<int>(popup.shownWith.at(0)), 7);
    EXPECT_EQ(container->gameObject().transform.localScale.x, 0); // from the first frame
    Frames(2);
    // Two steps are 0.1 of 0.2 seconds, and the linear curve turns that into a scale of 0.5.
    EXPECT_NEAR(container->gameObject().transform.localScale.y, 0.5f, 1e-4);
    Frames(3);
    EXPECT_EQ(popup.state(), State::Shown);
    EXPECT_EQ(popup.CG().alpha, 1);

    popup.Hide(false);
    EXPECT_EQ(popup.state(), State::Hidding);
    // Input is off as soon as hiding starts, and the next Show has to turn it on again.
    EXPECT_FALSE(popup.CG().interactable);
    Frames(5);
    EXPECT_EQ(popup.state(), State::Hidden);
    EXPECT_FALSE(popup.gameObject().ActiveSelf());
    EXPECT_EQ(popup.hidings, 1);
    EXPECT_TRUE(popup.Show());
    EXPECT_TRUE(popup.CG().interactable);
}

TEST_F(PopupTest, HidingWhileShowingStopsTheScaleAndTellsTheCallbackAtOnce) {
    auto& popup = Make();
    popup.Initialize();
    std::vector<bool> heard;
    popup.Show({}, [&](bool cancelled, const std::vector<std::any>&) { heard.push_back(cancelled); });
    Frames(2);
    // Kept to show that the scale freezes where Hide interrupted it instead of growing on during
    // the fade.
    const float scale = container->gameObject().transform.localScale.x;
    popup.Hide(true);
    EXPECT_EQ(heard, (std::vector<bool>{true}));
    EXPECT_EQ(popup.CG().alpha, 1); // the fade-out starts from fully shown
    Frames(5);
    EXPECT_EQ(container->gameObject().transform.localScale.x, scale);
    EXPECT_EQ(popup.state(), State::Hidden);
    popup.Hide(false); // hidden: ignored
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PopupTest, ASecondShowIsRefusedButItsCallbackReplacesTheFirst) {
    auto& popup = Make();
    popup.Initialize();
    int first = 0, second = 0;
    EXPECT_TRUE(popup.Show({}, [&](bool, const std::vector<std::any>&) { ++first; }));
    // The return value concerns only the panel. The callback is stored even though the call is
    // refused, so the first caller never hears of the hiding.
    EXPECT_FALSE(popup.Show({}, [&](bool, const std::vector<std::any>&) { ++second; }));
    popup.Hide(false);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(PopupTest, OutDataReachesTheCallbackUnchanged) {
    auto& popup = Make();
    popup.Initialize();
    std::vector<std::any> received;
    popup.Show({}, [&](bool, const std::vector<std::any>& out) { received = out; });
    popup.Hide(false, {std::any(std::string("choice")), std::any(3)});
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(received[0]), "choice");
    EXPECT_EQ(std::any_cast<int>(received[1]), 3);
}

TEST_F(PopupTest, APanelOfTheBaseClassIsGoneAtTheEndOfTheFrameItIsHiddenIn) {
    auto& popup = Make<Popup>();
    popup.Initialize();
    popup.Show();
    Frames(1);
    // Watches the object through a weak reference, since the popup itself must not be touched once
    // it is destroyed. One step of 0.05 seconds is shorter than the fade, so the removal does not
    // wait for it.
    const Engine::Ref<Engine::GameObject> panel(&popup.gameObject());
    popup.Hide(false);
    Frames(1);
    EXPECT_FALSE(panel);
}

} // namespace
