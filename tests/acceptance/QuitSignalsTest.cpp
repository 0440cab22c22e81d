// Signals that end a running game: each one ends it as a quit does, so the progress is saved.
#include "tests/support/RunningGame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using TestSupport::RunningGame;

// The run length of 1000000 seconds is far longer than a test waits, so a process that ends here
// was ended by the signal and not by its own clock.
const std::vector<std::string> LongRun(const TestSupport::TempDir& data) {
    return {"--headless", "--seconds", "1000000", "--data-dir", data.Path(), "--device-id", "signal-test"};
}

TEST(QuitSignals, EachEndsTheGameWithASave) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        // Each signal gets a fresh folder, so the save found below cannot come from the signal
        // before it.
        TestSupport::TempDir data;
        RunningGame game(LongRun(data));
        ASSERT_TRUE(game.WaitFor("Scene loaded: Menu")) << game.Output();
        game.Signal(signal);
        EXPECT_EQ(game.Wait(), 0) << "signal " << signal << "\n" << game.Output();
        EXPECT_TRUE(std::filesystem::exists(data.File("AdvancedQASettings.ini"))) << "signal " << signal;
    }
}

TEST(QuitSignals, AClosedLogPipeDoesNotKillTheGameBeforeItSaves) {
    TestSupport::TempDir data;
    RunningGame game(LongRun(data));
    ASSERT_TRUE(game.WaitFor("Scene loaded: Menu")) << game.Output();
    // The reader goes first: whatever the game logs while ending then meets a broken pipe, and the
    // SIGPIPE this raises kills a process by default.
    game.CloseOutput();
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 0);
    EXPECT_TRUE(std::filesystem::exists(data.File("AdvancedQASettings.ini")));
}

TEST(QuitSignals, AScriptCutShortBySignalFails) {
    TestSupport::TempDir data;
    const std::string script = data.File("long.script");
    std::ofstream(script) << "wait 1000000\nexpect Play active\n";
    auto args = LongRun(data);
    args.insert(args.end(), {"--script", script});
    RunningGame game(args);
    ASSERT_TRUE(game.WaitFor("Scene loaded: Menu")) << game.Output();
    game.Signal(SIGTERM);
    // A signal's usual shell status, 128 + 15 = 143, tells a script cut off in its wait from one
    // that passed with 0.
    EXPECT_EQ(game.Wait(), 128 + SIGTERM) << game.Output();
}

} // namespace
