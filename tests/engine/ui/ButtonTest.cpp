/*
 * Checks when pressing a button calls its listeners, in which order, and what happens if a
 * listener destroys the button. Listeners made by the fixture write a label into a shared list,
 * and the tests compare that list after calling Press directly, without pointer events.
 */
#include "engine/ui/Button.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// The members depend on their order: the world must exist before the panel, and the panel before
// the button. The click list comes first, so it outlives the world and the listeners writing to
// it.
class Buttons : public ::testing::Test {
protected:
    std::vector<std::string> clicks;
    TestSupport::WorldFixture fx;
    GameObject& panel = fx.world().CreateObject("Panel");
    Button& button = fx.world().CreateObject("Buy", &panel).AddComponent<Button>();
    ClickEvent::Listener Note(std::string what) {
        return ClickEvent::Listener([this, what] { clicks.push_back(what); });
    }
};

TEST_F(Buttons, APressCallsTheListenersInOrder) {
    // Kept in a variable because RemoveListener needs the same listener that was added.
    auto second = Note("second");
    button.onClick.AddListener(Note("first"));
    button.onClick.AddListener(second);
    EXPECT_TRUE(button.Press());
    button.onClick.RemoveListener(second);
    button.Press();
    EXPECT_EQ(clicks, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(button.onClick.ListenerCount(), 1u);
    button.onClick.RemoveAllListeners();
    button.Press();
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(Buttons, OnlyAnInteractableButtonCanBePressed) {
    button.onClick.AddListener(Note("click"));
    struct Case {
        const char* what;
        std::function<void()> make, undo;
    };
    auto& group = panel.AddComponent<CanvasGroup>();
    const Case cases[] = {
        {"not interactable", [&] { button.interactable = false; }, [&] { button.interactable = true; }},
        {"disabled", [&] { button.SetEnabled(false); }, [&] { button.SetEnabled(true); }},
        {"parent inactive", [&] { panel.SetActive(false); }, [&] { panel.SetActive(true); }},
        {"group forbids", [&] { group.interactable = false; }, [&] { group.interactable = true; }},
    };
    // Pressing again after each undo proves that this one condition blocked the press, and gives
    // the next case a working button. Four cases yield four clicks, so refused presses called no
    // listener.
    for (const auto& c : cases) {
        c.make();
        EXPECT_FALSE(button.Press()) << c.what;
        c.undo();
        EXPECT_TRUE(button.Press()) << c.what;
    }
    EXPECT_EQ(clicks.size(), 4u);
}

TEST_F(Buttons, AListenerMayDestroyTheButton) {
    // The panel takes its child button with it, so neither reference may be used after the press;
    // the last check looks the panel up by name instead.
    button.onClick.AddListener(ClickEvent::Listener([this] { fx.world().DestroyImmediate(&panel); }));
    button.onClick.AddListener(Note("after"));
    EXPECT_TRUE(button.Press());
    EXPECT_EQ(clicks, (std::vector<std::string>{"after"})) << "the chain being invoked finishes";
    fx.Frames(1);
    EXPECT_EQ(fx.world().FindObject("Panel"), nullptr);
}

} // namespace
