// The autoplay bot from a fresh data folder: it plays every level through the game's controls,
// buys weapons on the way, and its summary and CSV agree with what the save file holds.
#include "engine/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

using TestSupport::Has;
using TestSupport::TempDir;

namespace {

// The game's runs and savevault are given the same id, so the tool opens the save as the device
// that wrote it.
const char* kDevice = "autoplay-test";

// Splits on bare commas with no quoting, so a cell must not hold a comma itself. An empty cell in
// the middle is kept, but an empty last one is dropped: "a,,b" gives three fields and "a,b," only
// two. Row 0 is the header.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string field;
        while (std::getline(cells, field, ','))
            fields.push_back(field);
        rows.push_back(fields);
    }
    return rows;
}

} // namespace

TEST(Autoplay, ClearsEveryLevelFromAFreshStartBuyingWeaponsOnTheWay) {
    TempDir data;
    const auto r = TestSupport::Run(
        "shooter", {"--headless", "--autoplay", "--data-dir", data.Path(), "--device-id", kDevice});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "Autoplay: bought")) << r.output;
    EXPECT_TRUE(Has(r.output, "20 plays, 20 won")) << r.output;

    std::string csv;
    ASSERT_TRUE(Engine::ReadFile(data.File("autoplay.csv"), csv));
    const auto rows = CsvRows(csv);
    // The header plus at least one row for each of the 20 levels. It is an assertion because
    // rows[0] and rows.back() are read below.
    ASSERT_GE(rows.size(), 21u) << csv;
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"level", "result", "seconds", "kills", "enemies", "shots", "hits",
                                        "health", "reward", "cash", "weapon", "health_lost", "accuracy"}));
    int expectedLevel = 1;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        // Stops here on a short row, since the checks below index fields up to 12.
        ASSERT_EQ(rows[i].size(), 13u) << csv;
        EXPECT_EQ(std::stoi(rows[i][7]) + std::stoi(rows[i][11]), 100) << "health left and lost: " << csv;
        const double accuracy = std::stod(rows[i][12]);
        // Accuracy is hits divided by shots, and max keeps a play without a shot from dividing by
        // zero. The tolerance leaves room for two decimals: 2 hits in 3 shots is 0.6667, and 0.67
        // is 0.0033 away.
        EXPECT_NEAR(accuracy, std::stod(rows[i][6]) / std::max(1, std::stoi(rows[i][5])), 0.006) << csv;
        const int level = std::stoi(rows[i][0]);
        EXPECT_EQ(level, expectedLevel) << "levels are played in order, a lost one again";
        if (rows[i][1] == "won") {
            // Only a win moves the expected level on, so the row after a loss must name the same
            // level again.
            ++expectedLevel;
            EXPECT_EQ(rows[i][3], rows[i][4]) << "a win kills every enemy: " << csv;
            EXPECT_GT(std::stoi(rows[i][8]), 0);
        } else {
            EXPECT_EQ(rows[i][8], "0") << "a loss pays nothing";
        }
        // The summary prints the same numbers.
        EXPECT_TRUE(Has(r.output, rows[i][2])) << rows[i][2];
    }
    // The win on level 20 raises the counter from 20 to 21, so a run that ended earlier shows
    // here.
    EXPECT_EQ(expectedLevel, 21);
    EXPECT_NE(rows.back()[10], "PISTOL") << "the bot armed itself better";

    const auto vault =
        TestSupport::Run("savevault", {"--data-dir", data.Path(), "--device-id", kDevice, "list"});
    ASSERT_EQ(vault.exitCode, 0) << vault.output;
    // The cash in the last row is what the bot held at the end, after rewards and purchases, so
    // the save must list that amount.
    EXPECT_TRUE(Has(vault.output, "Cash\tint\t" + rows.back()[9])) << vault.output;
}

TEST(Autoplay, StopsAfterTheLevelsAskedForAndUnderATimeLimit) {
    TempDir data;
    // The data folder is kept for the second run below, which goes on from the progress saved
    // here.
    auto r = TestSupport::Run("shooter", {"--headless", "--autoplay", "--levels", "2", "--data-dir",
                                          data.Path(), "--device-id", kDevice});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Has(r.output, "2 plays, 2 won")) << r.output;

    // A time limit in the middle of level 3 closes it as unfinished.
    r = TestSupport::Run("shooter", {"--headless", "--autoplay", "--seconds", "10", "--data-dir", data.Path(),
                                     "--device-id", kDevice});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string csv;
    ASSERT_TRUE(Engine::ReadFile(data.File("autoplay.csv"), csv));
    const auto rows = CsvRows(csv);
    // The header and one play: the report covers the second run alone, without the two levels won
    // before it.
    ASSERT_EQ(rows.size(), 2u) << csv;
    EXPECT_EQ(rows[1][0], "3");
    EXPECT_EQ(rows[1][1], "unfinished");
}

TEST(Autoplay, ADevelopmentBuildWithEveryLevelOpenStillPlaysThemInOrder) {
    TempDir data;
    const auto r = TestSupport::Run("shooter", {"--headless", "--development", "--autoplay", "--levels", "2",
                                                "--data-dir", data.Path(), "--device-id", kDevice});
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::string csv;
    ASSERT_TRUE(Engine::ReadFile(data.File("autoplay.csv"), csv));
    const auto rows = CsvRows(csv);
    ASSERT_EQ(rows.size(), 3u) << csv;
    // With every level open, the save's progress no longer forces a starting point, so the order
    // has to come from the bot.
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_EQ(rows[2][0], "2");
}
