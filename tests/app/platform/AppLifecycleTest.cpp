// The platform's application events reach the game as pauses, resumes, a quit and a save.
#include "app/platform/AppLifecycle.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/World.h"
#include "framework/core/SaveVault.h"
#include "tests/engine/core/Recorder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using EngineTests::Journal;
using EngineTests::Only;
using EngineTests::Recorder;

namespace {

using E = LifecycleEvent;

// The journal outlives the world, whose objects write into it while they are destroyed.
struct WithJournal {
    Journal journal;
};

// The order of the bases matters: WithJournal comes before WorldFixture, so the journal is built
// first and destroyed last.
class AppLifecycleTest : public ::testing::Test, protected WithJournal, protected TestSupport::WorldFixture {
protected:
    AppLifecycleTest() {
        world().CreateObject("Game").AddComponent<Recorder>(journal, "game");
        Frames(1);
    }
    // The quit request and the vault's values are reached through static calls and belong to no
    // fixture, so they are cleared here or the next test would start with them.
    ~AppLifecycleTest() override {
        Engine::Application::ResetQuit();
        Orsel::SaveVault::ResetForTests();
    }
    // What the game heard of pauses and resumes.
    Journal Pauses() const {
        Journal out;
        // rfind with position 0 matches only at the start of the entry, so this keeps the pause
        // and resume lines and drops whatever else the recorder wrote.
        for (const auto& entry : journal)
            if (entry.rfind("Pause:", 0) == 0 || entry.rfind("Resume:", 0) == 0) out.push_back(entry);
        return out;
    }

    AppLifecycle lifecycle;
};

TEST_F(AppLifecycleTest, BackgroundAndHiddenWindowAreReasonsForOnePause) {
    struct Case {
        const char* name;
        std::vector<E> events;
        Journal heard;
        bool pausedAfter;
    };
    // Each reason is held separately, and only the first to come and the last to go are heard. In
    // the fourth case the hidden window pauses, the background adds a second reason silently, and
    // showing the window removes just the first, so paused() is still true.
    const std::vector<Case> cases = {
        {"background then foreground",
         {E::WillEnterBackground, E::DidEnterForeground},
         {"Pause:game", "Resume:game"},
         false},
        {"repeated background is one pause",
         {E::WillEnterBackground, E::WillEnterBackground},
         {"Pause:game"},
         true},
        {"foreground without background is nothing", {E::DidEnterForeground, E::WindowShown}, {}, false},
        {"hidden, then background, then shown: still paused",
         {E::WindowHidden, E::WillEnterBackground, E::WindowShown},
         {"Pause:game"},
         true},
        {"resumes once neither reason holds",
         {E::WillEnterBackground, E::WindowHidden, E::DidEnterForeground, E::WindowShown},
         {"Pause:game", "Resume:game"},
         false},
    };
    for (const auto& c : cases) {
        // The world is shared by the cases, so this also drops what the recorder heard when the
        // previous case's world was set running again.
        journal.clear();
        // A new object per case starts with no reason to pause held over from the one before.
        AppLifecycle fresh;
        for (const E event : c.events)
            fresh.Handle(world(), event);
        EXPECT_EQ(Pauses(), c.heard) << c.name;
        EXPECT_EQ(fresh.paused(), c.pausedAfter) << c.name;
        // Leave the world running for the next case.
        if (fresh.paused()) world().SendPause(false);
    }
}

TEST_F(AppLifecycleTest, TerminatingAsksForTheQuitThatSaves) {
    lifecycle.Handle(world(), E::Terminating);
    EXPECT_TRUE(Engine::Application::quitRequested());
    EXPECT_EQ(Engine::Application::exitCode(), 0);
    // Termination goes straight to the quit request; the game hears no pause on the way.
    EXPECT_TRUE(Pauses().empty());
}

TEST_F(AppLifecycleTest, LowMemoryWritesTheSaveAtOnce) {
    // Starting from an empty vault makes the file's whole text predictable: the one Cash entry and
    // nothing else.
    Orsel::SaveVault::ResetForTests();
    Orsel::SaveVault::SetInt("Cash", 42);
    lifecycle.Handle(world(), E::LowMemory);
    std::string text;
    // No frame runs between the event and this read, so the file must have been written inside
    // Handle.
    ASSERT_TRUE(Engine::ReadFile(data.File("QASettings.ini"), text));
    EXPECT_EQ(text, "Cash : 42 : System.Int32");
    EXPECT_FALSE(Engine::Application::quitRequested());
    EXPECT_FALSE(lifecycle.paused());
}

} // namespace
