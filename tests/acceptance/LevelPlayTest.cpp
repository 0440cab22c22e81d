// Levels as a player plays them: scripts against the real executable on a fresh data folder.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

using TestSupport::Has;
using TestSupport::Run;
using TestSupport::RunResult;
using TestSupport::TempDir;

namespace {

// Plays levels by script and checks the result in three places: expectations inside the script,
// the exit code with the output, and the profile read by the vault tool after the game has ended.
// Scripts and vault commands go through two small wrappers that pass the same device id. Tests
// that begin in level 1 put a common prefix before their own lines, which brings the player from
// the logo to the closed target message. Each test, and each refused line, gets a fresh data
// folder, so no progress carries over.
const char* kDevice = "level-play-test";

// From the logo to level 1, past its target message.
const char* kToLevelOne = R"(wait 4
tap Play
frames 1
tap Level1
tap Start
wait 1
tap OK
frames 1
)";

RunResult RunScript(const TempDir& data, const std::string& script,
                    const std::vector<std::string>& extra = {}) {
    return TestSupport::RunShooterScript(data, kDevice, script, extra);
}

RunResult Vault(const TempDir& data, const std::vector<std::string>& command) {
    return TestSupport::RunVault(data, kDevice, command);
}

// An interstitial request of that kind, asked exactly 1.5 s after the panel came up.
std::string InterstitialAfterPanel(const std::string& panel, const std::string& kind) {
    const std::string line = "Level: interstitial requested, kind " + kind;
    // Brackets the moment from both sides: the log line must be missing when the panel is seen and
    // still missing 1.45 s later, then present after another 0.1 s. A request at 1.5 s passes,
    // while one at 1.4 s or 1.6 s fails.
    return "wait-for " + panel + " active 5\nexpect-no-log " + line + "\nwait 1.45\nexpect-no-log " + line +
           "\nwait 0.1\nexpect-log " + line + "\n";
}

} // namespace

TEST(LevelPlay, WinningLevelOnePaysItsRewardUnlocksLevelTwoAndAsksForTheWinInterstitial) {
    TempDir data;
    // Starting from 1000 separates the reward from the total: the panel must show 300 for the win
    // and 1300 for the sum, and the profile must hold 1300 afterwards.
    ASSERT_EQ(Vault(data, {"set", "Cash", "int", "1000"}).exitCode, 0);
    const auto r = RunScript(data, std::string(kToLevelOne) + R"(expect HUD/Health text 100
expect HUD/Kills text 0 \ 4
expect HUD/Ammo text 12 \ 60
autoplay 60
expect GameWin inactive
)" + InterstitialAfterPanel("GameWin", "WinZone") +
                                       "expect GameWin/WinCash text CASH REWARD\t\t\t300\n"
                                       "expect GameWin/TotalCash text 1300\n"
                                       "expect HUD inactive\n"
                                       "tap GameWin/Next\n"
                                       "frames 2\n"
                                       "expect Levels active\n"
                                       "expect Level2 interactable\n"
                                       "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Vault(data, {"list"}).output, "Cash\tint\t1300"));
    std::ifstream settings(data.File("settings.json"));
    // With exceptions switched off, a missing or broken file gives a discarded value, which is no
    // object, so the next check fails cleanly instead of the parser throwing.
    const auto store = nlohmann::json::parse(settings, nullptr, false);
    ASSERT_TRUE(store.is_object());
    EXPECT_EQ(store["complete2"]["value"], 1) << store.dump();
}

// Two timed walks bring the player into view, and after that the script gives no input. It allows
// up to 400 seconds for the enemies to bring the health to 0.
TEST(LevelPlay, StandingStillUntilDeadLosesWithTheLoseInterstitial) {
    TempDir data;
    // Out from behind the wall of the start and into the enemies' sight, then nothing.
    const auto r = RunScript(data, std::string(kToLevelOne) +
                                       "turn -45\nkey-down w\nwait 1.5\nkey-up w\n"
                                       "turn 90\nkey-down w\nwait 3\nkey-up w\n"
                                       "wait-for GameOver active 400\n" +
                                       "expect GameOver/Reason text YOU ARE DEAD\n"
                                       "expect HUD/Health text 0\n"
                                       "expect HUD/Health color red\n"
                                       "expect HUD inactive\n" +
                                       InterstitialAfterPanel("GameOver", "LoseZone") + "quit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Vault(data, {"list"}).output, "Cash\tint\t0")) << "a loss pays nothing";
}

TEST(LevelPlay, AnEmptiedWeaponLosesAndTheRetryStartsWithFullCounters) {
    TempDir data;
    // Facing the wall beside the start, the trigger held until the last round: the magazine
    // reloads by itself while the trigger is pulled.
    const auto r = RunScript(data, std::string(kToLevelOne) + R"(turn -90
key-down space
wait-for GameOver active 60
expect GameOver/Reason text OUT OF AMMO
expect HUD/Ammo text 0 \ 0
expect HUD/Ammo color red
key-up space
tap GameOver/Restart
expect Loading active
wait 1.1
expect-log Scene loaded: Level1
wait 3
expect GameOver inactive
expect HUD active
expect HUD/Ammo text 12 \ 60
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(LevelPlay, PausingDuringTheEndDelayPostponesThePanel) {
    TempDir data;
    // The pause is tapped as soon as autoplay returns, while the panel is still due. Five seconds
    // of pause must not use up the delay: after the resume the panel is still missing at 1.5 s and
    // has to appear within one more second.
    const auto r = RunScript(data, std::string(kToLevelOne) + R"(autoplay 60
tap HUD/Pause
expect PausePanel active
wait 5
expect GameWin inactive
tap PausePanel/Resume
expect HUD active
wait 1.5
expect GameWin inactive
wait-for GameWin active 1
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(LevelPlay, TheTouchControlsWalkAndFireThroughTheInputReader) {
    // One second of walking must add more than 1.5 on both axes, about 2.1 units along the
    // diagonal. The stick is then centred before the position is read. With 12 rounds loaded, a
    // single shot during the half second of fire is enough to pass.
    TempDir data;
    // Heading 45 degrees from (5, 5): the stick pushed forward walks along +x and +z.
    const auto r = RunScript(data, std::string(kToLevelOne) + R"(expect-player x = 5
joystick 0 1
wait 1
joystick 0 0
frames 2
expect-player x > 6.5
expect-player z > 6.5
player
hold fire
wait 0.5
release fire
frames 2
expect-player loaded < 12
player
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(LevelPlay, TheIKeyFlipsInvulnerabilityInADevelopmentBuild) {
    // The state is read again five frames after the first press, so a single press has to flip it
    // once and not on each frame.
    TempDir data;
    // A development build opens every level, and the list scrolls to the last ones.
    const auto r = RunScript(data, R"(wait 4
tap Play
frames 1
tap Level19
tap Start
wait 1
tap OK
expect-player vulnerable
press i
frames 1
expect-player invulnerable
expect HUD/Health color magenta
frames 5
expect-player invulnerable
press i
frames 1
expect-player vulnerable
expect HUD/Health color white
quit
)",
                             {"--development"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(LevelPlay, PlayerCommandsReportWhatWasFoundWhenAnExpectationFails) {
    TempDir data;
    // Health is 100 at the start of the level, so this expectation is bound to fail. A failed
    // expectation exits with 1, whereas a line refused before the start exits with 2, as in the
    // next test.
    const auto r = RunScript(data, std::string(kToLevelOne) + "expect-player health < 50\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.output, "expect-player health < 50: found health 100")) << r.output;
}

TEST(LevelPlay, MalformedLevelCommandsAreRefusedBeforeTheGameStarts) {
    // Each pair is a script line and a part of the message it must cause. A value out of range
    // (joystick 2 0) and a missing one (joystick 0.5) share the same message.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"hold trigger", "hold needs a pad button"},
        {"release 5", "release needs a pad button"},
        {"joystick 2 0", "joystick needs two numbers from -1 to 1"},
        {"joystick 0.5", "joystick needs two numbers from -1 to 1"},
        {"turn left", "turn needs a number of degrees"},
        {"press", "press needs one key"},
        {"key-down left shift", "key-down needs one key, named in one word"},
        {"expect-player speed > 1", "expect-player takes health"},
        {"expect-player health about 3", "needs a comparison"},
        {"expect HUD/Ammo color blue", "color takes red, yellow, white or magenta"},
        {"wait-for GameWin shown 3", "wait-for needs a name, active or inactive"},
        {"autoplay inf", "autoplay needs the most seconds to play"},
    };
    for (const auto& [line, message] : cases) {
        TempDir data;
        const auto r = RunScript(data, line + "\n");
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_TRUE(Has(r.output, message)) << line << ": " << r.output;
    }
}
