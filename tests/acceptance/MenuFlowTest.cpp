// The menu as a player drives it: scripts against the real executable on a fresh data folder.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

using TestSupport::Has;
using TestSupport::Run;
using TestSupport::RunResult;
using TestSupport::TempDir;

namespace {

// Drives the menu, the shop, the settings and the level list by script, then compares the exit
// code, the printed output and the stored profile with what the taps should have caused. Cash
// needed by a test is set in the profile before the game starts, and results are read from it
// after the game has ended, through the same device id. Tests about persistence launch more than
// once on one data folder. The tests near the end turn to the script runner itself: refused lines,
// the scene dump, a script without quit, and unusual script files.
const char* kDevice = "menu-flow-test";

RunResult RunScript(const TempDir& data, const std::string& script,
                    const std::vector<std::string>& extra = {}) {
    return TestSupport::RunShooterScript(data, kDevice, script, extra);
}

RunResult Vault(const TempDir& data, const std::vector<std::string>& command) {
    return TestSupport::RunVault(data, kDevice, command);
}

} // namespace

TEST(MenuFlow, BuysEquipsFindsLevelTwoLockedStartsLevelOneAndKeepsTheProfile) {
    TempDir data;
    // The purchase below costs 400, so 500 is enough for it and leaves 100, the amount expected
    // both on screen and in the profile.
    ASSERT_EQ(Vault(data, {"set", "Cash", "int", "500"}).exitCode, 0);
    const auto r = RunScript(data, R"(# wait for the logo
wait 4
expect Cash text 500
tap MainPanel/Weapons
expect Shop/WeaponName text PISTOL
expect Shop/Equip active
tap Shop/Weapon1
expect Shop/WeaponName text SHOTGUN
expect Shop/Price text 400
tap Shop/Buy
expect Shop/Buy inactive
expect Shop/Equip active
frames 1
expect Cash text 100
tap Shop/Equip
tap Back
tap MainPanel/Play
# the level list set its buttons up when it started, in the frame of the tap
expect Level2 not-interactable
expect Level2/Locked active
expect Level1 interactable
tap Level1
expect Start active
tap Start
wait 1
expect-log Scene loaded: Level1 (build index 2)
expect UI/Message/Heading text TARGET!
tap OK
tap HUD/Pause
tap PausePanel/Menu
wait 1
expect MainPanel active
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The listing gives name, type and value with tabs between them. It is read after the quit, so
    // it shows what was stored: the cash left, the weapon owned and the weapon equipped.
    const auto list = Vault(data, {"list"});
    ASSERT_EQ(list.exitCode, 0) << list.output;
    EXPECT_TRUE(Has(list.output, "Cash\tint\t100")) << list.output;
    EXPECT_TRUE(Has(list.output, "HasWeaponNumber1\tint\t1")) << list.output;
    EXPECT_TRUE(Has(list.output, "SelectedWeapon\tint\t1")) << list.output;
}

TEST(MenuFlow, ALevelListOfAFreshPlayerOffersOnlyLevelOne) {
    TempDir data;
    // A locked level shows its lock in place of its number, so Level1 and Level20 are checked for
    // opposite states. Start stays inactive because no level has been tapped yet, even though the
    // arrow already marks Level1.
    const auto r = RunScript(data, R"(wait 4
tap Play
frames 1
expect Level1/Number active
expect Level1/Locked inactive
expect Level20 not-interactable
expect Level20/Number inactive
expect Level1/SelectedLevelArrow active
expect Start inactive
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(MenuFlow, TooLittleCashIsRefusedWithAMessage) {
    TempDir data;
    // Set explicitly to an amount above zero, so the refusal comes from too little cash and not
    // from an empty profile.
    ASSERT_EQ(Vault(data, {"set", "Cash", "int", "10"}).exitCode, 0);
    // OK stops taking taps at once, while the message object stays active until its fade is over.
    // That is why the script waits 0.3 s before it expects Message to be inactive.
    const auto r = RunScript(data, R"(wait 4
tap Weapons
tap Weapon5
tap Buy
expect Message/Heading text INFO!
expect Message/Description text You need more cash
tap OK
# the message fades out
expect OK not-interactable
wait 0.3
expect Message inactive
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(MenuFlow, MusicAndSoundSwitchesSurviveARelaunch) {
    TempDir data;
    auto r = RunScript(data, R"(wait 4
tap Settings
frames 1
expect SettingsPanel/Music text ON
expect SettingsPanel/Sound text ON
tap SettingsPanel/Music
tap SettingsPanel/Sound
expect SettingsPanel/Music text OFF
expect SettingsPanel/Sound text OFF
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The second launch uses the same folder and must read OFF before it touches anything. The tap
    // that follows shows that the switch goes on from the stored state, from OFF to ON.
    r = RunScript(data, R"(wait 4
tap Settings
frames 1
expect SettingsPanel/Music text OFF
expect SettingsPanel/Sound text OFF
tap SettingsPanel/Music
expect SettingsPanel/Music text ON
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(MenuFlow, RatePromptAppearsAfterThePlayTimeOfTwoLaunches) {
    // A copy of the shipped content with a two-minute trigger keeps the run short.
    TempDir data, content;
    // Without the recursive option the copy would leave out the contents of the subfolders, and
    // the settings file edited below lies in one.
    std::filesystem::copy(TestSupport::ContentDir(), content.Path(),
                          std::filesystem::copy_options::recursive);
    const std::string rateFile = content.File("Settings/RateSettings.json");
    // The input stream is a temporary and is closed after this statement, before the same file is
    // opened for writing, which empties it.
    nlohmann::json rate = nlohmann::json::parse(std::ifstream(rateFile));
    rate["firstTriggerInMinutes"] = 2;
    std::ofstream(rateFile) << rate.dump();
    const std::vector<std::string> contentArgs{"--content-dir", content.Path()};

    // Neither launch reaches the two minutes alone. This one waits 70 s and the next 55 s, which
    // makes 125 s, past the trigger of 120 s.
    auto r = RunScript(data, R"(wait 70
tap Play
expect Levels active
expect RateDialog inactive
quit
)",
                       contentArgs);
    // The dialog does not exist yet: an unknown name fails the expectation.
    EXPECT_NE(r.exitCode, 0);
    // The failed line ends this run before its quit, yet the play time must still be kept: the
    // next launch could not reach the trigger with its own 55 s.
    EXPECT_TRUE(Has(r.output, "no object named RateDialog")) << r.output;

    r = RunScript(data, R"(wait 55
tap Play
expect RateDialog active
tap RateDialog/Window/Later
frames 1
tap Back
tap Play
quit
)",
                  contentArgs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto list = Vault(data, {"list"});
    EXPECT_TRUE(Has(list.output, "RateManager::nextInterval\tint\t23")) << list.output;
}

TEST(MenuFlow, OnlyAReturnToTheMenuAsksForAnInterstitial) {
    // The ad manager counts every level-0 request under "ORSEL_levels".
    TempDir data;
    // This launch only shows the menu and quits, so the counter must not exist in the profile at
    // all.
    auto r = RunScript(data, "wait 4\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(Has(Vault(data, {"list"}).output, "ORSEL_levels")) << "the first menu of a launch asked";

    // This launch shows the menu twice, at the start and on the way back from the level. A count
    // of 1 therefore means that the return asked and the start did not.
    r = RunScript(data, R"(wait 4
tap Play
frames 1
tap Level1
tap Start
wait 1
tap OK
tap HUD/Pause
tap PausePanel/Menu
wait 1
expect MainPanel active
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Vault(data, {"list"}).output, "ORSEL_levels\tint\t1"));
}

TEST(MenuFlow, TheRateControlOfTheMainPanelOpensTheStorePage) {
    TempDir data;
    // The log line stands in for the browser as proof that the page was requested. The profile is
    // then checked for the mark that the game has been rated.
    const auto r = RunScript(data, R"(wait 4
tap Rate
expect-log Application.OpenURL: https://play.google.com/store/apps/details?id=com.orsel.strike
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Vault(data, {"list"}).output, "RateManager::rated\tint\t1"));
}

TEST(MenuFlow, FailedExpectationUnknownNameAndCoveredControlPrintWhatWasFound) {
    TempDir data;
    // A fresh folder starts with no cash, so the message must quote "0" as the text it found,
    // along with the full path of the object and the number of the script line, counted from 1.
    auto r = RunScript(data, "wait 4\nexpect Cash text 999\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.output, "script line 2: expect Cash text 999: found text \"0\" on Menu/Cash"))
        << r.output;

    r = RunScript(data, "wait 4\ntap Nowhere\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.output, "script line 2: tap Nowhere: no object named Nowhere in the scene"))
        << r.output;

    // Start exists in the scene but is inactive on the main menu, so the message differs from the
    // one for an unknown name: it reports the object it found and its state.
    r = RunScript(data, "wait 4\ntap Start\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.output, "no active, interactable button; found Menu/Start (inactive")) << r.output;

    // As on a phone, a control under another element does not get the tap: the reward message
    // lies over the play button until it is closed.
    r = RunScript(data, "wait 4\ntap FreeCash\nwait 40\ntap Play\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(Has(r.output, "script line 4: tap Play: covered by Menu/Message/Heading (active"))
        << r.output;
}

TEST(MenuFlow, APopupKeepsTapsFromEverythingBehindIt) {
    // Controls beside the pop-up's window, not only under it, are out of reach until it closes.
    struct Case {
        // The last tap of each script is the one that must be refused.
        const char* script;
        // The expected text stops after the state of the covering object, so anything the message
        // prints after that is left open.
        const char* covered;
    };
    // The first two cases tap controls behind the exit question. The third taps Quit behind the
    // reward message, which comes up within the 40 s wait after FreeCash.
    for (const Case& c : {
             Case{"wait 4\ntap Quit\nwait 1\ntap FreeCash\n",
                  "tap FreeCash: covered by Menu/ExitPopup (active"},
             Case{"wait 4\ntap Quit\nwait 1\ntap Rate\n", "tap Rate: covered by Menu/ExitPopup (active"},
             Case{"wait 4\ntap FreeCash\nwait 40\ntap Quit\n", "tap Quit: covered by Menu/Message (active"},
         }) {
        TempDir data;
        const auto r = RunScript(data, c.script);
        EXPECT_EQ(r.exitCode, 1) << c.script;
        EXPECT_TRUE(Has(r.output, c.covered)) << r.output;
    }
    // Once the question is answered, the menu takes taps again.
    TempDir data;
    // The same FreeCash tap that was refused above must now go through, once No has closed the
    // question, and lead to the reward message.
    const auto r = RunScript(data, "wait 4\ntap Quit\nwait 1\ntap ExitPopup/Window/No\nwait 1\ntap "
                                   "FreeCash\nwait 40\nexpect Message/Heading text CONGRATULATIONS!\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(MenuFlow, TheLevelStripIsSwipedToAnEarlierLevel) {
    // Development builds open every level, and the list starts at the last one.
    TempDir data;
    // The swipe starts on Level18, and Start being inactive afterwards shows that the drag did not
    // count as a tap on that level. A tap on Level2 does select it. The distance of 5000 is within
    // the limit of 8192 that a swipe line accepts.
    const auto r = RunScript(data, R"(wait 4
tap Play
wait 1
swipe Levels/Strip/Content/Level18 5000 0
frames 1
expect Start inactive
tap Levels/Strip/Content/Level2
frames 1
expect Start active
quit
)",
                             {"--development"});
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(MenuFlow, UnknownCommandIsRefusedBeforeTheGameStarts) {
    TempDir data;
    const auto r = RunScript(data, "wait 1\njump high\n");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_TRUE(Has(r.output, "script line 2: unknown command jump: jump high")) << r.output;
}

TEST(MenuFlow, MalformedLinesAreRefusedBeforeTheGameStarts) {
    // Each pair is a line and the reason for its refusal. The value 1e300 is a number and not
    // negative, so it passes the check that "frames" alone fails, but it is too large for a frame
    // counter and gets a message of its own.
    const std::pair<const char*, const char*> cases[] = {
        {"wait -1", "wait needs a number that is not negative"},
        {"wait inf", "wait needs a number that is not negative"},
        {"frames 1e300", "frames needs a count that fits a frame counter"},
        {"frames", "frames needs a number that is not negative"},
        {"tap", "tap needs a name"},
        {"expect Cash glowing", "unknown expectation glowing"},
        {"expect Cash active now", "unexpected words after active"},
        {"quit now", "quit takes no argument"},
        {"swipe Levels/Strip 100", "swipe needs a name and two distances from -8192 to 8192"},
        {"swipe Levels/Strip 9000 0", "swipe needs a name and two distances from -8192 to 8192"},
    };
    for (const auto& [line, why] : cases) {
        TempDir data;
        const auto r = RunScript(data, std::string(line) + "\n");
        EXPECT_EQ(r.exitCode, 2) << line;
        EXPECT_TRUE(Has(r.output, std::string("script line 1: ") + why + ": " + line)) << r.output;
    }
}

TEST(MenuFlow, DumpShowsTheSceneTreeWithStatesAndTexts) {
    TempDir data;
    const auto r = RunScript(data, "wait 4\ndump\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The leading spaces are part of the check, as the dump shows depth by indentation. Texts
    // stand in quotes, and states and kinds in brackets.
    EXPECT_TRUE(Has(r.output, "scene Menu")) << r.output;
    EXPECT_TRUE(Has(r.output, "    Cash \"0\"")) << r.output;
    EXPECT_TRUE(Has(r.output, "    Levels [inactive]")) << r.output;
    EXPECT_TRUE(Has(r.output, "      Play [button]")) << r.output;
}

TEST(MenuFlow, ARewardedVideoPaysTheConfiguredCash) {
    TempDir data;
    // The profile starts without cash, so the reward of 100 is also the total, on screen and in
    // the profile. The wait gives the video time to end before the reward is looked for.
    const auto r = RunScript(data, R"(wait 4
tap FreeCash
wait 40
expect-log ZQ: rewarding coins 100
expect Cash text 100
expect Message/Heading text CONGRATULATIONS!
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Vault(data, {"list"}).output, "Cash\tint\t100"));
}

TEST(MenuFlow, AScriptThatEndsWithoutQuitStillKeepsTheProfile) {
    TempDir data;
    ASSERT_EQ(Vault(data, {"set", "Cash", "int", "500"}).exitCode, 0);
    // The script also pauses and resumes the game after the purchase. The cash must still read 100
    // after that, which is 500 less the price of 400.
    const auto r = RunScript(data, R"(wait 4
tap Weapons
tap Weapon1
tap Buy
pause
resume
expect Cash text 100
)");
    // The script ends without quit: the host quits as well, which writes the file.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(Vault(data, {"list"}).output, "Cash\tint\t100"));
}

TEST(MenuFlow, AScriptThatIsAFolderIsRefused) {
    TempDir data;
    // Run is called directly because RunScript takes the text of a script, while here the path is
    // what is tested. The data folder serves as a path that exists but is no file.
    const auto r =
        TestSupport::Run("shooter", {"--headless", "--data-dir", data.Path(), "--script", data.Path()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("cannot read script " + data.Path() + ": it is a folder"), std::string::npos)
        << r.output;
}

TEST(MenuFlow, AScriptWithAByteOrderMarkRuns) {
    TempDir data;
    // The three bytes are the UTF-8 byte order mark. If they were not skipped, they would become
    // part of the first word and wait would not be recognised. The escape ends before the w, which
    // is not a hexadecimal digit.
    const auto r = RunScript(data, "\xEF\xBB\xBFwait 4\nexpect Play active\nquit\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
