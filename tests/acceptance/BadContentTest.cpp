// The game on a damaged copy of its content, as a tester breaks it: every case ends with a log
// line that says what is wrong and a defined result, never a hang, and the save survives.
#include "engine/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using TestSupport::Has;
using TestSupport::TempDir;

namespace {

class BadContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(TestSupport::ContentDir(), content.Path(),
                              std::filesystem::copy_options::recursive);
    }
    nlohmann::json Level(int n) const {
        return nlohmann::json::parse(
            std::ifstream(content.File("Levels/Level" + std::to_string(n) + ".json")));
    }
    void WriteLevel(int n, const nlohmann::json& level) const {
        ASSERT_TRUE(Engine::WriteFileAtomically(content.File("Levels/Level" + std::to_string(n) + ".json"),
                                                level.dump(1)));
    }
    TestSupport::RunResult Autoplay(const std::string& levels) const {
        return TestSupport::Run("shooter", {"--headless", "--autoplay", "--levels", levels, "--content-dir",
                                            content.Path(), "--data-dir", data.Path(), "--device-id", "bad"});
    }
    TempDir content, data;
};

TEST_F(BadContentTest, TheBotGivesUpOnALevelItCannotFinish) {
    auto level = Level(1);
    // A file cut short gives a level that cannot be loaded at all.
    std::string text;
    ASSERT_TRUE(Engine::ReadFile(content.File("Levels/Level1.json"), text));
    ASSERT_TRUE(
        Engine::WriteFileAtomically(content.File("Levels/Level1.json"), text.substr(0, text.size() / 2)));
    auto r = Autoplay("1");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "Autoplay: level 1 could not be loaded; giving up")) << r.output;

    // An enemy walled into a room of its own: the loader says so, the bot stops after its time.
    auto& map = level["map"];
    const int x = level["enemies"][0]["cell"][0], z = level["enemies"][0]["cell"][1];
    for (int dz = -1; dz <= 1; ++dz)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dz != 0) map[z + dz] = map[z + dz].get<std::string>().replace(x + dx, 1, "#");
    WriteLevel(1, level);
    r = Autoplay("1");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "Level Levels/Level1: enemy 1 at cell [" + std::to_string(x) + ", " +
                                  std::to_string(z) + "] cannot be reached from the player's start"))
        << r.output;
    EXPECT_TRUE(Has(r.output, "Autoplay: level 1 has had no kill for 120 s; giving up")) << r.output;
    EXPECT_TRUE(Has(r.output, "1 plays, 0 won")) << r.output;
}

// A level nobody can win: every retry of the same level is a play of its own in the report, and
// the bot stops after the eighth loss in a row.
TEST_F(BadContentTest, ALevelLostAgainAndAgainIsRetriedEachTimeThenGivenUp) {
    auto level = Level(1);
    level["enemies"][0]["kind"] = "Brute";
    level["enemies"][0]["strength"] = 100;
    level["enemies"][0]["hunting"] = true;
    WriteLevel(1, level);
    const auto r = Autoplay("1");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "Autoplay: level 1 lost 8 times in a row; giving up")) << r.output;
    EXPECT_TRUE(Has(r.output, "8 plays, 0 won")) << r.output;
    std::string csv;
    ASSERT_TRUE(Engine::ReadFile(data.File("autoplay.csv"), csv));
    int losses = 0;
    for (std::size_t at = csv.find("\n1,lost"); at != std::string::npos; at = csv.find("\n1,lost", at + 1))
        ++losses;
    EXPECT_EQ(losses, 8) << csv;
}

// A pipe in place of a level file would block the game in its first open, forever.
TEST_F(BadContentTest, APipeForALevelFileIsRefusedAndTheRunEnds) {
    const auto file = content.File("Levels/Level1.json");
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
    const auto r = Autoplay("1");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Has(r.output, "Content file " + file + " is a pipe; it is not read")) << r.output;
    EXPECT_TRUE(Has(r.output, "Autoplay: level 1 could not be loaded; giving up")) << r.output;
}

// Content without the stand-ins' settings or its own fonts still plays, and says what it does
// instead; a level without enemies loads with a warning that it is won at once.
TEST_F(BadContentTest, MissingPartsOfTheContentAreWarnedAboutAndTheGameGoesOn) {
    std::filesystem::remove_all(content.File("Sdk"));
    std::filesystem::remove_all(content.File("Fonts")); // the source's content has none anyway
    auto level = Level(1);
    level["enemies"] = nlohmann::json::array();
    WriteLevel(1, level);
    const auto r =
        TestSupport::Run("shooter", {"--headless", "--seconds", "6", "--content-dir", content.Path(),
                                     "--data-dir", data.Path(), "--log-level", "info"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    for (const std::string& line :
         {"[warning] Content: no Sdk folder in " + content.Path() +
              "; the platform stand-ins (ads, cross-promotion) use their built-in settings",
          "[warning] Content: no Fonts folder in " + content.Path() + "; texts are drawn with the system's",
          std::string("Scene loaded: Menu")})
        EXPECT_TRUE(Has(r.output, line)) << line << "\n" << r.output;
    const auto bot = Autoplay("1");
    EXPECT_TRUE(Has(bot.output, "Level Levels/Level1: it has no enemies; it is won as soon as it starts"))
        << bot.output;
}

// Rewards at an int's limit: the report adds them up without wrapping, and the save is written.
TEST_F(BadContentTest, RewardsAtTheLimitAreSummedAndSaved) {
    for (int n : {1, 2}) {
        auto level = Level(n);
        level["winReward"] = 2147483647;
        WriteLevel(n, level);
    }
    const auto r = Autoplay("2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "2 plays, 2 won, reward 4294967294")) << r.output;
    EXPECT_TRUE(std::filesystem::exists(data.File("AdvancedQASettings.ini")));
    EXPECT_TRUE(std::filesystem::exists(data.File("settings.json")));
    const auto vault =
        TestSupport::Run("savevault", {"--data-dir", data.Path(), "--device-id", "bad", "list"});
    EXPECT_TRUE(Has(vault.output, "Cash\tint\t2147483647")) << vault.output;
}

} // namespace

// A level whose file cannot be used says so in the player's language and leads back to the list.
TEST_F(BadContentTest, AnUnusableLevelSaysSoInThePlayersLanguage) {
    ASSERT_TRUE(Engine::WriteFileAtomically(content.File("Levels/Level1.json"), "{"));
    const std::string script = data.File("script.txt");
    std::ofstream(script) << "wait 4\n"
                             "tap Play\ntap Level1\ntap Start\nwait 1\n"
                             "expect UI/Message text LEVEL 1 COULD NOT BE LOADED\n"
                             "tap UI/Menu\nwait 1\n"
                             "tap Back\ntap Settings\ntap Language\nframes 2\nwait 1\n"
                             "tap Play\ntap Level1\ntap Start\nwait 1\n"
                             "expect UI/Message text NO SE PUDO CARGAR EL NIVEL 1\n"
                             "expect UI/Menu text MENÚ\n"
                             "quit\n";
    const auto r = TestSupport::Run("shooter", {"--headless", "--content-dir", content.Path(), "--data-dir",
                                                data.Path(), "--device-id", "bad", "--script", script});
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
