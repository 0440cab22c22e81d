#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

TEST(Boot, HeadlessRunReachesTheMenuAndExitsZero) {
    TestSupport::TempDir data;
    auto r = TestSupport::Run(
        "shooter", {"--headless", "--seconds", "5", "--data-dir", data.Path(), "--device-id", "boot-test"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("Scene loaded: Bootstrap"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Scene loaded: Menu"), std::string::npos) << r.output;
    // The shipped settings switch the save file to its enciphered form; the quit notification
    // at the time limit makes the managers write it.
    EXPECT_TRUE(std::filesystem::exists(data.File("AdvancedQASettings.ini")));
    EXPECT_FALSE(std::filesystem::exists(data.File("QASettings.ini")));
}

// A content folder whose settings asset cannot be loaded is the application's own failure.
TEST(Boot, ADamagedSettingsAssetExitsMinusOne) {
    TestSupport::TempDir data, content;
    std::ofstream(content.File("Application.json")) << R"({"productName": "Empty"})";
    std::ofstream(content.File("KRTSettings.json")) << "{ not json";
    auto r = TestSupport::Run("shooter", {"--headless", "--seconds", "5", "--data-dir", data.Path(),
                                          "--content-dir", content.Path()});
    EXPECT_EQ(r.exitCode, -1) << r.output;
    EXPECT_NE(r.output.find("KRT Settings not found!"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Scene loaded: Menu"), std::string::npos);
}

// A folder that is not a content folder at all is a mistake on the command line: the game does not
// start, and the player's save is not touched.
TEST(Boot, AFolderThatIsNotContentIsRefusedBeforeTheGameStarts) {
    TestSupport::TempDir data, content;
    std::ofstream(content.File("Application.json")) << R"({"productName": "Empty"})";
    std::ofstream(data.File("AdvancedQASettings.ini")) << "a save from another device";
    const auto before = std::distance(std::filesystem::directory_iterator(data.Path()), {});
    for (const std::string& folder :
         {content.Path(), content.File("missing"), content.File("Application.json")}) {
        auto r = TestSupport::Run(
            "shooter", {"--headless", "--seconds", "5", "--data-dir", data.Path(), "--content-dir", folder});
        EXPECT_EQ(r.exitCode, 2) << r.output;
        EXPECT_EQ(r.output.rfind("shooter: ", 0), 0u) << r.output;
        EXPECT_TRUE(TestSupport::Has(r.output, folder)) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.Path()), {}), before);
    std::string save;
    std::getline(std::ifstream(data.File("AdvancedQASettings.ini")), save);
    EXPECT_EQ(save, "a save from another device");
}

TEST(Boot, BadOptionIsRefusedInOneLine) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--frames", "many"}, "--frames needs a whole number from 0 to"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds from 0 up"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds from 0 up"},
        {{"--step", "nan"}, "--step needs a number of seconds from 0.000001 to 1"},
        {{"--step", "0"}, "--step needs a number of seconds from 0.000001 to 1"},
        // Would be 0 in the frame clock: the run would never end.
        {{"--step", "1e-300"}, "--step needs a number of seconds from 0.000001 to 1"},
        {{"--script", ""}, "--script needs a file name"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--fly"}, "unknown option --fly"},
        {{"--seed", "99999999999"}, "--seed needs a whole number from 0 to 4294967295"},
        {{"--autoplay", "--levels", "25"}, "--levels needs a whole number from 1 to 20"},
        {{"--levels", "3"}, "--levels goes with --autoplay"},
        {{"--headless=yes"}, "--headless takes no value"},
    };
    for (const auto& [args, message] : cases) {
        auto r = TestSupport::Run("shooter", args);
        EXPECT_EQ(r.exitCode, 2) << message;
        EXPECT_EQ(r.output.rfind("shooter: ", 0), 0u) << r.output;
        EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
        EXPECT_TRUE(TestSupport::Has(r.output, "(see shooter --help)\n")) << r.output;
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    }
}

// A run refused for a file its options name leaves nothing behind: neither the default data
// folder (here under a private XDG_DATA_HOME) nor a --data-dir that did not exist is made, and no
// log is written there.
TEST(Boot, ARefusedFileOptionTouchesNoDataFolder) {
    TestSupport::TempDir home, files;
    std::ofstream(files.File("unknown.txt")) << "wait 1\njump high\n";
    const std::string missing = files.File("missing/file.txt");
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--script", missing}, "cannot read script " + missing},
        {{"--script", files.Path()}, "cannot read script " + files.Path() + ": it is a folder"},
        {{"--script", files.File("unknown.txt")}, "script line 2: unknown command jump"},
        {{"--record", missing},
         "cannot write the recording " + missing + ": the folder " + files.File("missing") +
             " does not exist"},
        {{"--record", files.Path()}, "cannot write the recording " + files.Path() + ": it is a folder"},
        // A slip of the hand would have replaced the script (or the save file) with the recording.
        {{"--record", files.File("unknown.txt")},
         "cannot write the recording " + files.File("unknown.txt") +
             ": it holds something other than a recording, which would be lost"},
    };
    for (const bool ownFolder : {false, true}) {
        for (const auto& [options, message] : cases) {
            std::vector<std::string> command{"env", "XDG_DATA_HOME=" + home.Path(),
                                             TestSupport::BinaryPath("shooter"), "--headless"};
            if (ownFolder) command.insert(command.end(), {"--data-dir", home.File("new")});
            command.insert(command.end(), options.begin(), options.end());
            const auto r = TestSupport::RunCommand(command);
            EXPECT_EQ(r.exitCode, 2) << r.output;
            EXPECT_EQ(r.output.rfind("shooter: ", 0), 0u) << r.output;
            EXPECT_TRUE(TestSupport::Has(r.output, message)) << r.output;
            EXPECT_TRUE(std::filesystem::is_empty(home.Path()))
                << message << (ownFolder ? " with --data-dir" : "");
        }
    }
}

TEST(Boot, HelpAndVersionNameTheProjectVersion) {
    for (const char* option : {"--help", "--version"}) {
        const auto r = TestSupport::Run("shooter", {option});
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_TRUE(TestSupport::Has(r.output, std::string("Orsel Strike ") + SHOOTER_VERSION)) << r.output;
    }
    const auto help = TestSupport::Run("shooter", {"--help"});
    EXPECT_TRUE(
        TestSupport::Has(help.output, "--content-dir DIR   folder of the game's data assets (default: "))
        << help.output;
}

// Started through a link in another folder, the game finds the content beside the executable
// itself, as its defaults show.
TEST(Boot, AGameStartedThroughALinkFindsTheContentBesideItself) {
    TestSupport::TempDir links;
    const std::string link = links.File("shooter");
    std::filesystem::create_symlink(TestSupport::BinaryPath("shooter"), link);
    const auto direct = TestSupport::Run("shooter", {"--help"});
    // Behind the same emulator as the build's own programs, when they run under one.
    std::vector<std::string> command = TestSupport::ExecutableCommand("shooter");
    command.back() = link;
    command.push_back("--help");
    const auto linked = TestSupport::RunCommand(command);
    ASSERT_EQ(linked.exitCode, 0) << linked.output;
    EXPECT_TRUE(TestSupport::Has(linked.output, "/content)")) << linked.output;
    EXPECT_EQ(linked.output, direct.output);
}

TEST(Boot, TheLogFileHasTheWholeLogWithTheVersionFirstAndKeepsThreeEarlierRuns) {
    TestSupport::TempDir data;
    for (int run = 0; run < 5; ++run) {
        const auto r = TestSupport::Run(
            "shooter", {"--headless", "--frames", "3", "--data-dir", data.Path(), "--log-level", "error"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_FALSE(TestSupport::Has(r.output, "[info]")) << r.output;
    }
    std::ifstream log(data.File("shooter.log"));
    std::string first, text((std::istreambuf_iterator<char>(log)), {});
    first = text.substr(0, text.find('\n'));
    EXPECT_TRUE(TestSupport::Has(first, std::string("[info] Orsel Strike ") + SHOOTER_VERSION)) << first;
    EXPECT_TRUE(TestSupport::Has(text, "Scene loaded: Bootstrap")) << text;
    for (const char* kept : {"shooter.log.1", "shooter.log.2", "shooter.log.3"})
        EXPECT_TRUE(std::filesystem::exists(data.File(kept))) << kept;
    EXPECT_FALSE(std::filesystem::exists(data.File("shooter.log.4")));
}

// On a player's terminal (a pseudo-terminal here, through script(1)) only warnings and errors show
// unless asked for; the log file has everything either way.
TEST(Boot, APlayersTerminalShowsWarningsAndErrorsUnlessAskedForMore) {
    if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "script(1) is not installed";
    for (const std::string& extra : {std::string(), std::string(" --log-level info")}) {
        TestSupport::TempDir data;
        const std::string command = TestSupport::ShellCommand("shooter") +
                                    " --headless --frames 30 --data-dir '" + data.Path() + "'" + extra;
        const auto r = TestSupport::RunCommand({"script", "-qec", command, "/dev/null"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(TestSupport::Has(r.output, "[info] Scene loaded: Bootstrap"), !extra.empty()) << r.output;
        std::ifstream log(data.File("shooter.log"));
        const std::string text((std::istreambuf_iterator<char>(log)), {});
        EXPECT_TRUE(TestSupport::Has(text, "[info] Scene loaded: Bootstrap")) << text;
    }
}
