// A session recorded with --record replays headless to the same frames: the same save file and
// engine store byte for byte and the same picture at any frame. Headless with a script, and in a
// real window under a virtual X server with a small window manager, driven by real mouse input
// (xdotool) through a purchase, a level won by shooting, a minimise and a restore.
#include "tests/support/TestSupport.h"
#include "tests/support/WindowRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using TestSupport::Has;
using TestSupport::TempDir;

namespace {

const char* kDevice = "session-replay-test";

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Have(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// The frames at which the recorded session took its screenshots ("# screenshot PATH after frame
// N"), as replay options that draw the same frames into `folder`.
std::vector<std::string> ReplayShotsOf(const std::string& recording, const std::string& folder) {
    std::vector<std::string> args;
    const std::regex note(R"(# screenshot .*/([a-z]+\.png) after frame ([0-9]+))");
    std::istringstream in(Bytes(recording));
    for (std::string line; std::getline(in, line);)
        if (std::smatch m; std::regex_match(line, m, note))
            args.insert(args.end(), {"--replay-screenshot", m[2].str() + ":" + folder + "/" + m[1].str()});
    return args;
}

// What both runs must agree on: the save file, the engine's store and the pictures.
void ExpectSameOutcome(const std::string& recorded, const std::string& replayed,
                       const std::string& recordedShots, const std::string& replayedShots,
                       const std::vector<std::string>& shots) {
    for (const char* file : {"AdvancedQASettings.ini", "settings.json"}) {
        const std::string a = Bytes(recorded + "/" + file), b = Bytes(replayed + "/" + file);
        EXPECT_FALSE(a.empty()) << file;
        EXPECT_TRUE(a == b) << file << " differs after the replay";
    }
    for (const auto& shot : shots) {
        const std::string a = Bytes(recordedShots + "/" + shot), b = Bytes(replayedShots + "/" + shot);
        EXPECT_FALSE(a.empty()) << shot;
        EXPECT_TRUE(a == b) << shot << " differs after the replay";
    }
}

TestSupport::RunResult Replay(const std::string& recording, const std::string& folder,
                              const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{"--headless", "--replay", recording, "--data-dir", folder};
    args.insert(args.end(), extra.begin(), extra.end());
    return TestSupport::Run("shooter", args);
}

} // namespace

TEST(SessionReplay, AHeadlessScriptedSessionReplaysToTheSameSaveAndPictures) {
    TempDir data;
    const std::string played = data.File("played"), shots = data.File("shots");
    ASSERT_EQ(TestSupport::DataFolderWithCash(played, kDevice, 500).exitCode, 0);
    std::filesystem::create_directories(shots);
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "wait 4\ntap Weapons\ntap Shop/Weapon1\ntap Buy\ntap Equip\ntap Back\ntap Play\n"
                             "tap Level1\ntap Start\nwait 1\ntap OK\nturn 20\nwait 0.5\nscreenshot "
                          << shots
                          << "/level.png\nautoplay 60\nwait-for GameWin active 3\npause\nresume\nquit\n";
    const std::string recording = data.File("session.txt");
    auto r = TestSupport::Run("shooter", {"--headless", "--data-dir", played, "--device-id", kDevice,
                                          "--script", script, "--record", recording});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string text = Bytes(recording);
    EXPECT_TRUE(Has(text, "\nsession 1\n")) << text.substr(0, 400);
    EXPECT_TRUE(Has(text, "\nturn 20\n")) << "a script's turn is recorded";
    EXPECT_TRUE(Has(text, "\npause on\n") && Has(text, "\npause off\n")) << "the script's pause and resume";

    const std::string replayed = data.File("replayed"), again = data.File("again");
    std::filesystem::create_directories(again);
    const auto args = ReplayShotsOf(recording, again);
    ASSERT_EQ(args.size(), 2u) << "the screenshot was noted";
    r = Replay(recording, replayed, args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectSameOutcome(played, replayed, shots, again, {"level.png"});
}

// An ad's card is pressed through the same pointer events as the game's buttons, so the clicks
// on it and its close control are in the recording and replay to the same ad, closed early.
TEST(SessionReplay, PressesOnAnAdsCardReplayToTheSameAdAndPictures) {
    TempDir data;
    const std::string played = data.File("played"), shots = data.File("shots");
    std::filesystem::create_directories(played);
    std::filesystem::create_directories(shots);
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "wait 6\ntap FreeCash\nwait 2.5\ntap Advert\nscreenshot " << shots
                          << "/card.png\ntap AdClose\nframes 2\nscreenshot " << shots
                          << "/menu.png\nexpect Cash text 0\nquit\n";
    const std::string recording = data.File("session.txt");
    auto r = TestSupport::Run("shooter", {"--headless", "--ad-fill", "always", "--data-dir", played,
                                          "--device-id", kDevice, "--script", script, "--record", recording});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "RewardedCoins OnClick")) << r.output;
    EXPECT_TRUE(Has(r.output, "RewardedCoins OnClose")) << r.output;
    EXPECT_FALSE(Has(r.output, "rewarding coins")) << "closed early: " << r.output;

    const std::string replayed = data.File("replayed"), again = data.File("again");
    std::filesystem::create_directories(again);
    const auto args = ReplayShotsOf(recording, again);
    ASSERT_EQ(args.size(), 4u) << "the screenshots were noted";
    r = Replay(recording, replayed, args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "RewardedCoins OnClick")) << r.output;
    EXPECT_TRUE(Has(r.output, "RewardedCoins OnClose")) << r.output;
    EXPECT_FALSE(Has(r.output, "rewarding coins")) << r.output;
    ExpectSameOutcome(played, replayed, shots, again, {"card.png", "menu.png"});
    EXPECT_FALSE(Bytes(shots + "/card.png") == Bytes(shots + "/menu.png"))
        << "the card was not on the screen";
}

TEST(SessionReplay, RefusesWhatCannotBeReplayedFaithfully) {
    TempDir data;
    const std::string recording = data.File("session.txt");
    std::ofstream(recording) << "session 1\nseed 1\nframe 0 0.016\nkey down w\nframe 2 0.016\n";
    const std::string used = data.File("used");
    std::filesystem::create_directories(used);
    std::ofstream(used + "/settings.json") << "{}";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    for (const Case& c : {
             Case{{"--replay", recording, "--data-dir", data.File("a")}, "add --headless"},
             Case{{"--headless", "--replay", recording}, "--data-dir"},
             Case{{"--headless", "--replay", recording, "--data-dir", used}, "new or empty folder"},
             Case{{"--headless", "--replay", recording, "--data-dir", data.File("b")},
                  "line 5: frame 2 where frame 1"},
             Case{{"--headless", "--replay", data.File("none"), "--data-dir", data.File("c")}, "cannot read"},
             Case{{"--headless", "--replay-screenshot", "3:x.png"}, "goes with --replay"},
         }) {
        const auto r = TestSupport::Run("shooter", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.says << "\n" << r.output;
        EXPECT_TRUE(Has(r.output, c.says)) << r.output;
    }
    EXPECT_EQ(Bytes(used + "/settings.json"), "{}") << "a used folder is left as it was";
}

// A recording may go to a pipe (here the test's, through /dev/stdout), which holds no file to
// guard and is never read first.
TEST(SessionReplay, ARecordingGoesToAPipe) {
    TempDir data;
    const auto r = TestSupport::Run("shooter", {"--headless", "--data-dir", data.Path(), "--frames", "2",
                                                "--log-level", "error", "--record", "/dev/stdout"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "\nsession 1\n")) << r.output;
    EXPECT_TRUE(Has(r.output, "\nframe 1 ")) << r.output;
}

// The window driven as a player drives it: real pointer events from the X server, a window
// manager that minimises and restores it. The level is a copy of level 1 with one enemy straight
// ahead, so that clicks on the view win it.
TEST(SessionReplay, AWindowSessionWithRealInputReplaysHeadlessToTheSameSaveAndPictures) {
    if (!TestSupport::HaveXvfb() || !Have("xdotool") || !Have("openbox"))
        GTEST_SKIP() << "xvfb-run, xdotool or openbox is not installed (scripts/setup installs them)";
    // Real clicks are timed for a game at full speed; under qemu the window starts too slowly.
    if (TestSupport::Emulated()) GTEST_SKIP() << "the window session's clicks are timed for native speed";
    TempDir data;
    const std::string content = data.File("content"), played = data.File("played"),
                      shots = data.File("shots");
    std::filesystem::copy(TestSupport::ContentDir(), content, std::filesystem::copy_options::recursive);
    {
        // One enemy on the player's line of sight, two cells along it, where the floor is free.
        auto level = nlohmann::json::parse(Bytes(content + "/Levels/Level1.json"));
        const int x = level["player"]["cell"][0].get<int>() + 2,
                  z = level["player"]["cell"][1].get<int>() + 2;
        ASSERT_EQ(level["player"]["heading"].get<int>(), 45) << "the player looks along the diagonal";
        ASSERT_EQ(level["map"][z].get<std::string>()[x], '.') << "the enemy's cell is floor";
        level["enemies"] =
            nlohmann::json::array({{{"cell", {x, z}}, {"kind", "Grunt"}, {"strength", 1}, {"heading", 225}}});
        std::ofstream(content + "/Levels/Level1.json") << level.dump(2);
    }
    ASSERT_EQ(TestSupport::DataFolderWithCash(played, kDevice, 500).exitCode, 0);
    std::filesystem::create_directories(shots);
    // The script only photographs; every input comes from the X server.
    const std::string script = data.File("shots.txt");
    std::ofstream(script) << "wait-for Shop/Equip active 60\nwait 0.5\nscreenshot " << shots
                          << "/shop.png\nwait-for HUD active 60\nwait 1\nscreenshot " << shots
                          << "/level.png\nwait-for GameWin active 120\nwait 0.5\nscreenshot " << shots
                          << "/win.png\nwait-for MainPanel active 60\nwait 1\nquit\n";
    const std::string recording = data.File("session.txt"), log = data.File("game.log");
    // Where the player clicks: the buttons' centres as a headless run of the same path taps them
    // (its recording holds the script's taps, pointer 0), halved for a 640 x 360 window, y from
    // the top.
    std::vector<std::string> clicks;
    {
        const std::string scout = data.File("scout"), path = data.File("scout.txt"),
                          taps = data.File("scout.rec");
        std::filesystem::create_directories(scout);
        std::filesystem::copy(played + "/AdvancedQASettings.ini", scout + "/AdvancedQASettings.ini");
        std::ofstream(path)
            << "wait 4\ntap Weapons\ntap Shop/Weapon1\ntap Buy\ntap Equip\ntap Back\ntap Play\n"
               "tap Level1\ntap Start\nwait 1\ntap OK\nautoplay 60\nwait-for GameWin active 5\n"
               "tap GameWin/Menu\nquit\n";
        const auto scouted = TestSupport::Run(
            "shooter", {"--headless", "--window", "640x360", "--ad-fill", "never", "--content-dir", content,
                        "--data-dir", scout, "--device-id", kDevice, "--script", path, "--record", taps});
        ASSERT_EQ(scouted.exitCode, 0) << scouted.output;
        const std::regex tap(R"(pointer down 0 ([-0-9.e]+) ([-0-9.e]+))");
        std::istringstream in(Bytes(taps));
        for (std::string line; std::getline(in, line);)
            if (std::smatch m; std::regex_match(line, m, tap))
                clicks.push_back(std::to_string(static_cast<int>(std::stof(m[1].str()) / 2)) + " " +
                                 std::to_string(static_cast<int>((720 - std::stof(m[2].str())) / 2)));
        ASSERT_EQ(clicks.size(), 10u) << Bytes(taps).substr(0, 2000);
    }
    // The clicks wait for the scene loads and the win in the game's own log (written line by line)
    // rather than for a fixed time, so a slow start on a busy machine does not make them miss.
    const std::string driver = data.File("drive.sh");
    std::ofstream(driver) << "openbox >/dev/null 2>&1 &\nsleep 1\n"
                          << TestSupport::ShellCommand("shooter") << " --window 640x360 --ad-fill never"
                          << " --content-dir '" << content << "' --data-dir '" << played << "' --device-id "
                          << kDevice << " --script '" << script << "' --record '" << recording << "' >'"
                          << log << "' 2>&1 &\n"
                          << "logged() { i=0; until grep -q \"$1\" '" << played
                          << "/shooter.log' 2>/dev/null; do "
                          << "i=$((i+1)); [ $i -gt 1200 ] && break; sleep 0.1; done; sleep \"$2\"; }\n"
                          << R"(game=$!
w=$(xdotool search --sync --name "Orsel Strike" | head -1)
click() { xdotool mousemove --window "$w" $1 click 1; sleep "$2"; }
logged 'Scene loaded: Menu' 1
xdotool windowminimize "$w"; sleep 1; xdotool windowmap "$w"; xdotool windowactivate "$w"; sleep 1
)"
                          << "click '" << clicks[0] << "' 0.5; click '" << clicks[1] << "' 0.5; click '"
                          << clicks[2] << "' 0.5; click '" << clicks[3] << "' 0.5; click '" << clicks[4]
                          << "' 0.5\n"
                          << "click '" << clicks[5] << "' 0.5; click '" << clicks[6] << "' 0.5; click '"
                          << clicks[7] << "' 0\nlogged 'Scene loaded: Level1' 1.5\nclick '" << clicks[8]
                          << "' 1\n"
                          << R"(click '320 180' 0.3
for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20; do xdotool click 1; sleep 0.3; done
logged 'Progress saved: level won' 3
)"
                          << "click '" << clicks[9] << "' 2\nwait $game\n";
    TestSupport::WindowRun run;
    run.display = 175;
    const auto r = TestSupport::RunInWindow(run, {"sh", driver});
    const std::string output = Bytes(log);
    ASSERT_EQ(r.exitCode, 0) << r.output << output;
    EXPECT_TRUE(Has(output, "Window minimised; the game stands still")) << output;
    EXPECT_TRUE(Has(output, "Window restored; the game goes on")) << output;
    const std::string text = Bytes(recording);
    EXPECT_TRUE(Has(text, "\npause on\n") && Has(text, "\npause off\n")) << "the minimise and restore";
    EXPECT_TRUE(Has(text, "\nbutton 0 down\n")) << "the captured mouse fired";

    const std::string replayed = data.File("replayed"), again = data.File("again");
    std::filesystem::create_directories(again);
    auto args = ReplayShotsOf(recording, again);
    ASSERT_EQ(args.size(), 6u) << "three screenshots were noted";
    args.insert(args.end(), {"--content-dir", content});
    const auto replay = Replay(recording, replayed, args);
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    ExpectSameOutcome(played, replayed, shots, again, {"shop.png", "level.png", "win.png"});
    const auto saved = TestSupport::RunVault(replayed, kDevice, {"list"});
    EXPECT_TRUE(Has(saved.output, "Cash\tint\t400\n"))
        << "500 - 400 for the shotgun + 300 for the win: " << saved.output;
}
