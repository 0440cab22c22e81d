// Progress is on disk at the moments a player expects it: a game killed outright (no quit, no
// pause, as by a crash or a power cut) right after a win or a purchase has lost neither.
#include "tests/support/RunningGame.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

using TestSupport::Has;
using TestSupport::TempDir;

namespace {

const char* kDevice = "progress-kept-test";

// The game runs the script, whose last line keeps it busy until the test kills it once the log
// says the moment was saved.
std::string KilledAfter(const TempDir& data, const std::string& script, const std::string& saved,
                        const std::vector<std::string>& extra = {}) {
    const std::string file = data.File("script.txt");
    std::ofstream(file) << script << "wait 100000\n";
    std::vector<std::string> args{"--headless", "--data-dir", data.Path(), "--device-id",
                                  kDevice,      "--script",   file};
    args.insert(args.end(), extra.begin(), extra.end());
    TestSupport::RunningGame game(args);
    EXPECT_TRUE(game.WaitFor(saved)) << game.Output();
    game.Signal(SIGKILL);
    EXPECT_EQ(game.Wait(), 1000 + SIGKILL);
    return game.Output();
}

std::string Saved(const TempDir& data) {
    const auto r = TestSupport::RunVault(data, kDevice, {"list"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

std::string EngineStore(const TempDir& data) {
    std::ifstream in(data.File("settings.json"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ProgressKept, AKillRightAfterAPurchaseKeepsTheWeaponAndTheCash) {
    TempDir data;
    ASSERT_EQ(TestSupport::RunVault(data, kDevice, {"set", "Cash", "int", "500"}).exitCode, 0);
    KilledAfter(data, "wait 4\ntap Weapons\ntap Shop/Weapon1\ntap Buy\n", "Progress saved: weapon bought");
    const std::string saved = Saved(data);
    EXPECT_TRUE(Has(saved, "Cash\tint\t100\n")) << "400 of the 500 paid for the shotgun: " << saved;
    EXPECT_TRUE(Has(saved, "HasWeaponNumber1\tint\t1\n")) << saved;
}

TEST(ProgressKept, AKillRightAfterAWinKeepsTheRewardAndTheNextLevel) {
    TempDir data;
    ASSERT_EQ(TestSupport::RunVault(data, kDevice, {"set", "Cash", "int", "500"}).exitCode, 0);
    KilledAfter(data, "wait 4\ntap Play\ntap Level1\ntap Start\nwait 1\ntap OK\nautoplay 60\n",
                "Progress saved: level won");
    const std::string saved = Saved(data);
    EXPECT_TRUE(Has(saved, "Cash\tint\t800\n")) << "the first level pays 300: " << saved;
    const std::string store = EngineStore(data);
    EXPECT_TRUE(Has(store, "\"complete2\"")) << store;
}

// A loss has nothing to pay, but what the run changed until then (the level it started, the
// profile it made) is on disk, where a fresh folder held nothing before.
TEST(ProgressKept, AKillRightAfterALossKeepsWhatTheRunHadChanged) {
    TempDir data;
    // A pistol with one round and no reserve: one shot and the level is lost for lack of ammunition.
    const std::string content = data.File("content");
    std::filesystem::copy(TestSupport::ContentDir(), content, std::filesystem::copy_options::recursive);
    auto pistol = nlohmann::json::parse(std::ifstream(content + "/Data/Weapons/Pistol.json"));
    pistol["magazineSize"] = 1;
    pistol["ammo"] = 0;
    std::ofstream(content + "/Data/Weapons/Pistol.json") << pistol.dump(2);
    KilledAfter(data,
                "wait 4\ntap Play\ntap Level1\ntap Start\nwait 1\ntap OK\npress space\n"
                "wait-for GameOver active 5\n",
                "Progress saved: level lost", {"--content-dir", content});
    const std::string saved = Saved(data);
    EXPECT_TRUE(Has(saved, "Cash\tint\t0\n")) << "the profile as the run had it: " << saved;
    EXPECT_TRUE(Has(EngineStore(data), "\"LastLevel\"")) << EngineStore(data);
}

// The other side of keeping progress: a start that changes nothing writes nothing. A run without a
// frame at the same wall clock as the one before (so the reminders fall due at the same times)
// leaves every save file as it was: the same file, not a copy with the same bytes. What the run
// itself produces (its log, the analytics' event log, the folder's lock) is not a save.
TEST(ProgressKept, AStartThatChangesNothingRewritesNoSaveFile) {
    TempDir data;
    const std::vector<std::string> run{"--headless", "--frames",  "0",
                                       "--data-dir", data.Path(), "--device-id",
                                       kDevice,      "--clock",   "2027-01-01T00:00:00Z"};
    ASSERT_EQ(TestSupport::Run("shooter", run).exitCode, 0);
    // A first run made no save yet: a frame plays, the quit writes one.
    auto played = run;
    played[2] = "1";
    ASSERT_EQ(TestSupport::Run("shooter", played).exitCode, 0);
    ASSERT_EQ(TestSupport::Run("shooter", run).exitCode, 0);
    const auto saves = [&] {
        std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
        for (const auto& e : std::filesystem::directory_iterator(data.Path())) {
            const std::string name = e.path().filename().string();
            if (name.rfind("shooter.log", 0) == 0 || name == "app-events.jsonl" || name == "instance.lock")
                continue;
            files[name] = {TestSupport::FileIdentity(e.path().string()), e.last_write_time()};
        }
        return files;
    };
    const auto before = saves();
    EXPECT_TRUE(before.count("AdvancedQASettings.ini")) << "the save exists";
    EXPECT_TRUE(before.count("notifications.json")) << "the reminders exist";
    ASSERT_EQ(TestSupport::Run("shooter", run).exitCode, 0);
    EXPECT_EQ(saves(), before);
}
