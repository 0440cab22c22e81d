/*
 * Drives pointer input through a World and checks who hears it. A test builds canvases, boxes and
 * buttons with the fixture, queues Down, Drag, Up or Scroll events, and runs a frame, which is
 * when queued events are delivered. The outcome is read from the clicks list, a Stick's journal or
 * the scroll position, while a few tests ask PointerRouter directly what lies at a point. Offsets
 * from the screen centre are turned into screen coordinates on the way in. The last test stands
 * apart and checks how a rectangle converts a screen point to its own coordinates.
 */
#include "engine/ui/PointerRouter.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Engine;

namespace {

using Kind = PointerEvent::Kind;

// A stick as a touch control would be: it follows one pointer from its down to its up.
class Stick : public Component,
              public PointerDownHandler,
              public PointerDragHandler,
              public PointerUpHandler {
public:
    std::vector<std::string> journal;
    void OnPointerDown(const PointerData& p) override { Note("down", p); }
    void OnPointerDrag(const PointerData& p) override { Note("drag", p); }
    void OnPointerUp(const PointerData& p) override { Note("up", p); }

private:
    void Note(const char* what, const PointerData& p) {
        // An entry reads like "drag 3 140 d40": the kind, the pointer id, the x position and the x
        // delta. Both numbers are cut to whole units, and y is left out, so expected strings must
        // be built the same way.
        journal.push_back(std::string(what) + " " + std::to_string(p.pointerId) + " " +
                          std::to_string(static_cast<int>(p.position.x)) + " d" +
                          std::to_string(static_cast<int>(p.delta.x)));
    }
};

class Pointers : public ::testing::Test {
protected:
    EngineTests::Journal journal; // outlives the world, whose teardown still writes to it
    // Must stay ahead of the world reference, because members are initialised in declaration order
    // and that reference is taken from here.
    TestSupport::WorldFixture fx;
    World& world = fx.world();
    // Button names in the order their clicks arrived. Tests compare the whole list, so an unwanted
    // extra click fails them just as a missing one does.
    std::vector<std::string> clicks;

    // A screen-filling canvas; children are placed by their centre relative to the screen centre.
    GameObject& Canvas(const std::string& name, int order = 0) {
        auto& o = world.CreateObject(name);
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        // Qualified because the helper's own name hides the component type inside this class.
        o.AddComponent<Engine::Canvas>().sortingOrder = order;
        return o;
    }
    GameObject& Box(const std::string& name, GameObject& parent, Vector2 at, Vector2 size = {100, 100}) {
        auto& o = world.CreateObject(name, &parent);
        auto& rect = o.AddComponent<RectTransform>();
        rect.anchoredPosition = at;
        rect.sizeDelta = size;
        // The Image is what a pointer can hit; switching off its raycastTarget lets touches
        // through to whatever lies below.
        o.AddComponent<Image>();
        return o;
    }
    Button& ButtonAt(const std::string& name, GameObject& parent, Vector2 at) {
        auto& button = Box(name, parent, at).AddComponent<Button>();
        // The name is captured by value, since the parameter may refer to a temporary string that
        // is gone long before the click comes.
        button.onClick.AddListener(ClickEvent::Listener([this, name] { clicks.push_back(name); }));
        return button;
    }
    static Vector2 Screen(Vector2 fromCentre) {
        // The lookup of a name before :: skips functions, so this still reaches the engine's
        // Screen type despite the helper of the same name.
        return {Screen::width() / 2.0f + fromCentre.x, Screen::height() / 2.0f + fromCentre.y};
    }
    // Queues both events at one point and runs the frame that delivers them, so the click has been
    // handled when this returns.
    void Tap(Vector2 fromCentre, int id = 0) {
        world.QueuePointerEvent({Kind::Down, id, Screen(fromCentre)});
        world.QueuePointerEvent({Kind::Up, id, Screen(fromCentre)});
        fx.Frames(1);
    }
};

TEST_F(Pointers, ATapClicksTheTopmostButtonOnlyInsideTheNextFrame) {
    auto& canvas = Canvas("Menu");
    ButtonAt("Play", canvas, {0, 0});
    ButtonAt("Quit", canvas, {300, 0});
    fx.Frames(1);
    world.QueuePointerEvent({Kind::Down, 0, Screen({0, 0})});
    world.QueuePointerEvent({Kind::Up, 0, Screen({0, 0})});
    EXPECT_TRUE(clicks.empty()) << "queued events wait for the frame";
    fx.Frames(1);
    // Boxes are 100 wide about their centre: Quit spans 250 to 350 and takes x 310, while Play
    // ends at 50, so x 150 meets neither.
    Tap({310, 20});
    Tap({150, 0}); // between the two: nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Quit"}));
}

TEST_F(Pointers, WhatAClickOpensStartsInTheSameFrameBeforeItsUpdate) {
    auto& canvas = Canvas("Menu");
    auto& screen = world.CreateObject("Screen", &canvas);
    // Switched off before the Recorder is added, so that even its Create entry is held back until
    // the click activates the object.
    screen.SetActive(false);
    screen.AddComponent<EngineTests::Recorder>(journal, "screen");
    auto& open = ButtonAt("Open", canvas, {0, 0});
    // This listener joins the one ButtonAt added; both run on the same click.
    open.onClick.AddListener(ClickEvent::Listener([&] { screen.SetActive(true); }));
    fx.Frames(1);
    // Drops whatever was noted so far. What remains is the tap's frame alone, where Start ahead of
    // Update shows that the click was delivered before that frame's updates.
    journal.clear();
    Tap({0, 0});
    EXPECT_EQ(journal, (EngineTests::Journal{"Create:screen", "Enable:screen", "Start:screen",
                                             "Update:screen", "LateUpdate:screen"}));
}

TEST_F(Pointers, WhatLiesOnTopTakesTheTap) {
    auto& canvas = Canvas("Menu");
    ButtonAt("Covered", canvas, {0, 0});
    auto& label = Box("Label", canvas, {0, 0}); // later in the hierarchy: drawn over the button
    ButtonAt("Low", canvas, {300, 0});
    auto& dialog = Canvas("Dialog", 10); // a higher order is on top whatever the hierarchy says
    ButtonAt("Dialog", dialog, {300, 0});
    fx.Frames(1);
    Tap({0, 0});
    Tap({300, 0});
    // The first tap yields nothing: the label takes it, and neither the label nor its parent
    // canvas is a button. The covered button is a sibling, so it gets no second chance.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Dialog"}));
    EXPECT_EQ(PointerRouter::TopmostAt(world, Screen({0, 0})), &label);

    clicks.clear();
    // With the label no longer a target and the dialog inactive, the same two taps reach the
    // buttons that were hidden.
    label.GetComponent<Image>()->raycastTarget = false;
    dialog.SetActive(false);
    Tap({0, 0});
    Tap({300, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Covered", "Low"}));
}

TEST_F(Pointers, ATapOnTheTextOfAButtonClicksTheButton) {
    auto& canvas = Canvas("Menu");
    auto& button = ButtonAt("Buy", canvas, {0, 0});
    // The text is a child of the button, unlike the sibling label in the test above. It is hit
    // first, and the click then goes to the button enclosing it.
    Box("Text", button.gameObject(), {0, 0}, {60, 30});
    fx.Frames(1);
    Tap({0, 0});
    EXPECT_EQ(clicks, (std::vector<std::string>{"Buy"}));
    EXPECT_EQ(PointerRouter::ClickTargetAt(world, Screen({0, 0})), &button);
}

TEST_F(Pointers, GroupsLetTouchesThroughOrKeepThem) {
    auto& canvas = Canvas("Menu");
    ButtonAt("Below", canvas, {0, 0});
    // Covers -200 to 200 and so lies over the whole of Below. Its child Inside spans x from -20 to
    // 80 and Below spans -50 to 50, so taps at 0 and 30 both fall on all three.
    auto& overlay = Box("Overlay", canvas, {0, 0}, {400, 400});
    auto& group = overlay.AddComponent<CanvasGroup>();
    ButtonAt("Inside", overlay, {30, 0});
    fx.Frames(1);
    // The expected list holds the results of both taps, the one at 0 first and the one at 30
    // second.
    struct Case {
        bool blocks, interactable;
        std::vector<std::string> clicks;
    };
    const Case cases[] = {
        {true, true, {"Inside", "Inside"}}, // a plain overlay
        {false, true, {"Below", "Below"}},  // see-through: the overlay is not there
        {true, false, {}},                  // keeps the touch, lets nobody hear it
    };
    for (const auto& c : cases) {
        clicks.clear();
        // The group is changed between taps with no extra frame, so the router has to read the
        // current values. They reach the child button too: without blocking, Inside is passed over
        // along with the overlay.
        group.blocksRaycasts = c.blocks;
        group.interactable = c.interactable;
        Tap({0, 0});
        Tap({30, 0});
        EXPECT_EQ(clicks, c.clicks) << "blocks " << c.blocks << ", interactable " << c.interactable;
    }
}

// Cover is created after Below and hides it. Each case takes Cover out of play in a different way
// and puts it back.
TEST_F(Pointers, OnlyActiveEnabledElementsAreHit) {
    auto& canvas = Canvas("Menu");
    ButtonAt("Below", canvas, {0, 0});
    auto& cover = Box("Cover", canvas, {0, 0});
    fx.Frames(1);
    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"inactive", [&](bool on) { cover.SetActive(on); }},
        {"graphic disabled", [&](bool on) { cover.GetComponent<Image>()->SetEnabled(on); }},
        {"not a raycast target", [&](bool on) { cover.GetComponent<Image>()->raycastTarget = on; }},
    };
    for (const auto& c : cases) {
        clicks.clear();
        // The first tap must get through and the second must be stopped, so exactly one entry
        // proves both halves. Restoring the state also readies Cover for the next case.
        c.set(false);
        Tap({0, 0});
        c.set(true);
        Tap({0, 0});
        EXPECT_EQ(clicks, (std::vector<std::string>{"Below"})) << c.what;
    }
}

TEST_F(Pointers, AThrowingClickHandlerIsAnErrorAndTheGameGoesOn) {
    auto& canvas = Canvas("Menu");
    auto& broken = ButtonAt("Broken", canvas, {0, 0});
    // Runs after the listener from ButtonAt, which is why "Broken" is still recorded although this
    // one throws.
    broken.onClick.AddListener(
        ClickEvent::Listener([]() -> void { throw std::runtime_error("no cash table"); }));
    ButtonAt("Fine", canvas, {300, 0});
    fx.Frames(1);
    const long long frame = world.frameCount();
    world.QueuePointerEvent({Kind::Down, 0, Screen({0, 0})});
    world.QueuePointerEvent({Kind::Up, 0, Screen({0, 0})});
    // A second pointer clicks another button later in the same frame, to show that the exception
    // ends only the handling it came from.
    world.QueuePointerEvent({Kind::Down, 1, Screen({300, 0})});
    world.QueuePointerEvent({Kind::Up, 1, Screen({300, 0})});
    fx.Frames(1);
    EXPECT_TRUE(fx.log->Contains(LogLevel::Error, "Exception in OnPointerClick: no cash table"));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Broken", "Fine"}))
        << "later events of the frame still arrive";
    EXPECT_EQ(world.frameCount(), frame + 1);
}

// Two pointers are interleaved in one queue. Pointer 4 goes down on empty canvas, so the stick
// must hear nothing of it, and its drags must not disturb the deltas of pointer 3.
TEST_F(Pointers, APointerIsFollowedFromItsDownToItsUpAndFingersApart) {
    auto& canvas = Canvas("Controls");
    auto& stick = Box("Stick", canvas, {-500, 0}, {200, 200}).AddComponent<Stick>();
    fx.Frames(1);
    const Vector2 at = Screen({-500, 0});
    world.QueuePointerEvent({Kind::Down, 3, at});
    world.QueuePointerEvent({Kind::Down, 4, Screen({500, 0})}); // another finger, elsewhere
    world.QueuePointerEvent({Kind::Drag, 3, {at.x + 40, at.y}});
    world.QueuePointerEvent({Kind::Drag, 4, Screen({520, 0})});
    world.QueuePointerEvent({Kind::Drag, 3, {at.x + 900, at.y}}); // far outside the stick: still its own
    fx.Frames(1);
    // Still held, although the last drag ended far outside the stick and the frame is over.
    EXPECT_TRUE(world.pointers().IsDown(3));
    world.QueuePointerEvent({Kind::Up, 3, {at.x + 900, at.y}});
    world.QueuePointerEvent({Kind::Drag, 3, at}); // no longer down: ignored
    fx.Frames(1);
    EXPECT_FALSE(world.pointers().IsDown(3));
    const int x = static_cast<int>(at.x);
    // A delta is measured from the same pointer's previous position: 40 for the first drag, then
    // 900 - 40 = 860. The up comes where the last drag ended, hence d0.
    EXPECT_EQ(stick.journal, (std::vector<std::string>{"down 3 " + std::to_string(x) + " d0",
                                                       "drag 3 " + std::to_string(x + 40) + " d40",
                                                       "drag 3 " + std::to_string(x + 900) + " d860",
                                                       "up 3 " + std::to_string(x + 900) + " d0"}));
}

// Pointer 0 shows that an up elsewhere gives no click. Pointer 1 goes down twice in a row, and the
// router must supply the missing up itself.
TEST_F(Pointers, AClickNeedsTheUpOnTheSameElementAndALostUpIsMadeGood) {
    auto& canvas = Canvas("Menu");
    ButtonAt("Buy", canvas, {0, 0});
    auto& stick = Box("Stick", canvas, {-500, 0}).AddComponent<Stick>();
    fx.Frames(1);
    world.QueuePointerEvent({Kind::Down, 0, Screen({0, 0})});
    world.QueuePointerEvent({Kind::Up, 0, Screen({300, 0})}); // slid off before lifting
    world.QueuePointerEvent({Kind::Down, 1, Screen({-500, 0})});
    world.QueuePointerEvent({Kind::Down, 1, Screen({-500, 0})}); // the host lost the first up
    fx.Frames(1);
    EXPECT_TRUE(clicks.empty());
    // Down, the supplied up, then the second down. The size is asserted first because the next
    // check indexes into the list.
    ASSERT_EQ(stick.journal.size(), 3u);
    EXPECT_EQ(stick.journal[1].substr(0, 4), "up 1");
    // The second down counts as a fresh press, so the pointer is held after the supplied up.
    EXPECT_TRUE(world.pointers().IsDown(1));
}

TEST_F(Pointers, ASwipeOverAScrollViewScrollsItAndClicksNothing) {
    auto& canvas = Canvas("Menu");
    auto& view = Box("Strip", canvas, {0, 0}, {400, 200});
    auto& scroll = view.AddComponent<ScrollRect>();
    auto& content = world.CreateObject("Content", &view);
    auto& contentRect = content.AddComponent<RectTransform>();
    contentRect.sizeDelta = {1400, 200}; // 1000 units of travel
    scroll.content = &contentRect;
    // Half of the 1000 units of travel puts the middle of the content, and with it the Level
    // button, at the screen centre.
    scroll.horizontalNormalizedPosition = 0.5f;
    ButtonAt("Level", content, {0, 0});
    fx.Frames(1);
    // A finger that jitters a little still taps; one that travels scrolls, wherever it lands.
    world.QueuePointerEvent({Kind::Down, 0, Screen({0, 0})});
    world.QueuePointerEvent({Kind::Drag, 0, Screen({5, 3})});
    world.QueuePointerEvent({Kind::Up, 0, Screen({5, 3})});
    fx.Frames(1);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Level"}));
    world.QueuePointerEvent({Kind::Down, 0, Screen({0, 0})});
    world.QueuePointerEvent({Kind::Drag, 0, Screen({-100, 0})});
    world.QueuePointerEvent({Kind::Drag, 0, Screen({-200, 0})});
    // The content follows the finger, so at the up the button has moved along and lies under the
    // pointer again. It is the distance travelled that rules out a click, not the place of the up.
    world.QueuePointerEvent({Kind::Drag, 0, Screen({0, 0})}); // and back over the button
    world.QueuePointerEvent({Kind::Drag, 0, Screen({-100, 0})});
    world.QueuePointerEvent({Kind::Up, 0, Screen({-100, 0})});
    fx.Frames(1);
    EXPECT_EQ(clicks.size(), 1u) << "a swipe is not a tap";
    // The swipe ends 100 to the left of its start, which adds 0.1. The jittering tap had moved the
    // content 5 to the right, which took off 0.005, so the position ends at 0.595.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition, 0.5f + (100 - 5) / 1000.0f, 1e-4f);
    // The gaps between the buttons scroll as well when the view takes touches itself.
    world.QueuePointerEvent({Kind::Down, 0, Screen({150, 0})});
    world.QueuePointerEvent({Kind::Drag, 0, Screen({1150, 0})});
    world.QueuePointerEvent({Kind::Up, 0, Screen({1150, 0})});
    fx.Frames(1);
    // Dragging 1000 to the right would take a full 1.0 from 0.595, so the position has to stop at
    // zero.
    EXPECT_EQ(scroll.horizontalNormalizedPosition, 0.0f) << "clamped at the content's edge";
    // A mouse wheel over the strip scrolls it too: turned down, it brings later levels into view.
    PointerEvent wheel{Kind::Scroll, 0, Screen({150, 0}), {0, -250}};
    world.QueuePointerEvent(wheel);
    wheel.position = Screen({0, 500}); // off the strip: nothing
    world.QueuePointerEvent(wheel);
    fx.Frames(1);
    // From 0, a wheel turn of -250 over 1000 units of travel gives 0.25. Had the second turn
    // counted as well, it would be 0.5.
    EXPECT_NEAR(scroll.horizontalNormalizedPosition, 0.25f, 1e-4f);
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(Pointers, HandlersThatAreGoneOrDisabledHearNothing) {
    auto& canvas = Canvas("Controls");
    auto& stick = Box("Stick", canvas, {0, 0}).AddComponent<Stick>();
    fx.Frames(1);
    world.QueuePointerEvent({Kind::Down, 0, Screen({0, 0})});
    fx.Frames(1);
    // Disabled while pointer 0 is still held on it, so the router has a followed target that may
    // no longer be called.
    stick.SetEnabled(false);
    world.QueuePointerEvent({Kind::Drag, 0, Screen({10, 0})});
    fx.Frames(1);
    // The stick reference dangles from here on. The up that follows has no receiver left, yet it
    // must still release the pointer, so only the router is asked afterwards.
    world.DestroyImmediate(&stick.gameObject());
    world.QueuePointerEvent({Kind::Up, 0, Screen({10, 0})});
    fx.Frames(1);
    EXPECT_FALSE(world.pointers().IsDown(0));
}

TEST_F(Pointers, NothingIsHitOffTheScreenOrAtABrokenPosition) {
    auto& canvas = Canvas("Menu");
    // Larger than the screen, so a miss below can come only from the position itself.
    Box("Huge", canvas, {0, 0}, {10000, 10000});
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (Vector2 p : {Vector2{-1, 10}, Vector2{10, static_cast<float>(Screen::height())}, Vector2{nan, 5}})
        EXPECT_EQ(PointerRouter::TopmostAt(world, p), nullptr) << p.x << "," << p.y;
    // The counterpart to the misses: the corner at zero belongs to the screen, while y equal to
    // the height is already outside.
    EXPECT_NE(PointerRouter::TopmostAt(world, {0, 0}), nullptr);
}

TEST(RectTransformScreenToLocal, MeasuresFromThePivotAndFailsWithoutAFrame) {
    TestSupport::WorldFixture fx;
    auto& o = fx.world().CreateObject("Stick");
    auto& rect = o.AddComponent<RectTransform>();
    // With both anchors at zero and no parent, anchoredPosition is the screen position of the
    // pivot, here 200, 100.
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = {200, 100};
    rect.sizeDelta = {100, 50};
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        Vector2 size, screen;
        std::optional<Vector2> local;
    };
    // The result is the screen point minus the pivot: 150, 75 gives -50, -25. A point far outside
    // is still measured and not clamped, as 700 shows. A zero width, a negative height or an
    // infinite coordinate gives no result.
    const Case cases[] = {
        {{100, 50}, {200, 100}, Vector2{0, 0}},   {{100, 50}, {150, 75}, Vector2{-50, -25}},
        {{100, 50}, {900, 100}, Vector2{700, 0}}, {{0, 50}, {200, 100}, std::nullopt},
        {{100, 50}, {inf, 100}, std::nullopt},    {{100, -5}, {200, 100}, std::nullopt},
    };
    for (const auto& c : cases) {
        rect.sizeDelta = c.size;
        const auto local = rect.ScreenToLocal(c.screen);
        // Stops the test on a mismatch, so that the expected value below is only read when there
        // is one.
        ASSERT_EQ(local.has_value(), c.local.has_value()) << c.screen.x << " size " << c.size.x;
        if (local) {
            EXPECT_EQ(*local, *c.local);
        }
    }
}

} // namespace
