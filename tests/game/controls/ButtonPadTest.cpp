/*
 * Checks the two flags the pad keeps for each of its four buttons: pressed, which lasts until the
 * end of the frame of the press, and held, which lasts until the pointer goes up. The tests call
 * the pointer handlers directly and read the flags at once, after some frames, or through a reader
 * component that samples button 2 in its updates. Hiding a button or the whole pad has to clear
 * both flags as well.
 */
#include "game/controls/ButtonPad.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records what a reader in the frame's updates sees of button 2, as the toolkit's input reader.
class PadReader : public Engine::Component {
public:
    Engine::Ref<ButtonPad> pad;
    std::vector<bool> pressed, held;
    void OnUpdate() override {
        pressed.push_back(pad->ButtonPressed(2));
        held.push_back(pad->ButtonHeld(2));
    }
};

class ButtonPadTest : public ::testing::Test {
protected:
    ButtonPadTest() {
        auto& object = fx.world().CreateObject("Pad");
        // The order matters: button n is child n - 1, so Jump is button 1 and Reload is button 4.
        for (const char* name : {"Jump", "Fire", "Zoom", "Reload"})
            fx.world().CreateObject(name, &object);
        pad = &object.AddComponent<ButtonPad>();
        reader = &fx.world().CreateObject("Reader").AddComponent<PadReader>();
        reader->pad = pad;
        fx.Frames(1);
        // The frame above ran the reader too; clearing its lists makes index 0 the first frame a
        // test runs itself.
        reader->pressed.clear();
        reader->held.clear();
    }
    TestSupport::WorldFixture fx;
    ButtonPad* pad = nullptr;
    PadReader* reader = nullptr;
};

TEST_F(ButtonPadTest, PressedHoldsForTheFrameOfThePressAndHeldUntilThePointerGoesUp) {
    pad->Button2_OnPinterDown(); // pointer events come in before the frame's updates
    EXPECT_TRUE(pad->Button2Pressed());
    EXPECT_TRUE(pad->Button2Held());
    fx.Frames(3);
    // Three frames have been sampled by now and one more follows the release, which gives the four
    // entries below.
    pad->Button2_OnPointerUp();
    fx.Frames(1);
    EXPECT_EQ(reader->pressed, (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(reader->held, (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(pad->Button1Pressed() || pad->Button3Pressed() || pad->Button4Pressed());
}

TEST_F(ButtonPadTest, TwoPressesInOneFrameBothEndAtTheEndOfThatFrame) {
    pad->Button2_OnPinterDown();
    pad->Button2_OnPinterDown();
    // Each press starts a routine of its own to end the pressed flag, so two are waiting here and
    // both must be gone one frame later.
    EXPECT_EQ(fx.world().RoutineCount(), 2u);
    fx.Frames(1);
    EXPECT_FALSE(pad->Button2Pressed());
    EXPECT_TRUE(pad->Button2Held());
    EXPECT_EQ(fx.world().RoutineCount(), 0u);
}

TEST_F(ButtonPadTest, APressAndReleaseWithinOneFrameIsSeenAsAPressOnly) {
    pad->Button4_OnPinterDown();
    pad->Button4_OnPointerUp();
    // The release clears held alone, so updates later in this frame can still notice a tap shorter
    // than a frame.
    EXPECT_TRUE(pad->Button4Pressed());
    EXPECT_FALSE(pad->Button4Held());
    fx.Frames(1);
    EXPECT_FALSE(pad->Button4Pressed());
}

TEST_F(ButtonPadTest, EachButtonHasItsOwnFlagsAndTheToolkitReadsThemByNumber) {
    struct Case {
        std::function<void(ButtonPad&)> down;
        std::function<bool(const ButtonPad&)> pressed, held;
    };
    // Ordered by button number, since the loop below takes cases[n - 1] for button n.
    const Case cases[] = {{[](ButtonPad& p) { p.Button1_OnPinterDown(); },
                           [](const ButtonPad& p) { return p.Button1Pressed(); },
                           [](const ButtonPad& p) { return p.Button1Held(); }},
                          {[](ButtonPad& p) { p.Button2_OnPinterDown(); },
                           [](const ButtonPad& p) { return p.Button2Pressed(); },
                           [](const ButtonPad& p) { return p.Button2Held(); }},
                          {[](ButtonPad& p) { p.Button3_OnPinterDown(); },
                           [](const ButtonPad& p) { return p.Button3Pressed(); },
                           [](const ButtonPad& p) { return p.Button3Held(); }},
                          {[](ButtonPad& p) { p.Button4_OnPinterDown(); },
                           [](const ButtonPad& p) { return p.Button4Pressed(); },
                           [](const ButtonPad& p) { return p.Button4Held(); }}};
    // The numbered access of the toolkit's interface is compared with the named getters, so a
    // mix-up in either mapping shows.
    const Toolkit::ButtonPadSource& source = *pad;
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const Case& c = cases[n - 1];
        c.down(*pad);
        for (int other = 1; other <= 4; ++other) {
            EXPECT_EQ(source.ButtonPressed(other), other == n);
            EXPECT_EQ(source.ButtonHeld(other), other == n);
        }
        EXPECT_TRUE(c.pressed(*pad));
        EXPECT_TRUE(c.held(*pad));
        // Without the release this button would still be held in the next round, where only the
        // new n may read true.
        pad->Release(n);
        fx.Frames(1);
    }
    // Numbers outside 1 to 4 read as not pressed and not held.
    EXPECT_FALSE(source.ButtonPressed(0) || source.ButtonHeld(5) || source.ButtonHeld(-1));
}

TEST_F(ButtonPadTest, EnableButtonShowsAndHidesTheChildByNumberAndAHiddenButtonLetsGo) {
    pad->Button1_OnPinterDown();
    pad->EnableButton(1, false);
    EXPECT_FALSE(pad->gameObject().Child(0).ActiveSelf());
    EXPECT_TRUE(pad->gameObject().Child(1).ActiveSelf());
    EXPECT_FALSE(pad->Button1Held());
    EXPECT_FALSE(pad->Button1Pressed());
    pad->EnableButton(1, true);
    EXPECT_TRUE(pad->gameObject().Child(0).ActiveSelf());

    // Neither 5 nor 0 has a child, so each call logs one warning.
    pad->EnableButton(5, false);
    pad->EnableButton(0, false);
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Warning).size(), 2u);
}

TEST_F(ButtonPadTest, AHiddenPadLetsGoOfEveryButtonSoNothingFiresAfterAPause) {
    pad->Button2_OnPinterDown();
    pad->Button3_OnPinterDown();
    pad->gameObject().SetActive(false); // the HUD hides on pause; the pointer-up never arrives
    pad->gameObject().SetActive(true);
    // Read after the pad is shown again, because becoming active must not bring the old flags
    // back.
    EXPECT_FALSE(pad->Button2Held() || pad->Button2Pressed() || pad->Button3Held() || pad->Button3Pressed());
}

} // namespace
