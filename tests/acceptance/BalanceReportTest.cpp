// The autoplay bot's whole run, buying weapons as it goes, read from its balance report: every
// level is won, none is decided in under 5 seconds, and the last levels cost the bot at least twice
// the health the first ones do.
#include "engine/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using TestSupport::TempDir;

namespace {

struct Row {
    int level = 0;
    std::string result;
    double seconds = 0;
    int healthLost = 0;
};

std::vector<Row> Report(const std::string& csv) {
    std::vector<Row> rows;
    std::istringstream in(csv);
    std::string line;
    std::getline(in, line); // the header
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::istringstream cells(line);
        std::string field;
        while (std::getline(cells, field, ','))
            f.push_back(field);
        if (f.size() < 13) continue;
        rows.push_back({std::stoi(f[0]), f[1], std::stod(f[2]), std::stoi(f[11])});
    }
    return rows;
}

double MeanLost(const std::map<int, Row>& won, int from, int to) {
    double sum = 0;
    for (int n = from; n <= to; ++n)
        sum += won.count(n) ? won.at(n).healthLost : 0;
    return sum / (to - from + 1);
}

} // namespace

TEST(BalanceReport, EveryLevelIsWonNoneInAMomentAndTheLastOnesHurtTwiceAsMuch) {
    for (const char* seed : {"1", "2"}) {
        TempDir data;
        const auto r = TestSupport::Run("shooter", {"--headless", "--autoplay", "--seed", seed, "--data-dir",
                                                    data.Path(), "--device-id", "balance-test"});
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::string csv;
        ASSERT_TRUE(Engine::ReadFile(data.File("autoplay.csv"), csv));
        std::map<int, Row> won;
        for (const Row& row : Report(csv)) {
            EXPECT_GE(row.seconds, 5) << "seed " << seed << ": level " << row.level << " " << row.result;
            if (row.result == "won") won.emplace(row.level, row);
        }
        for (int n = 1; n <= 20; ++n)
            EXPECT_TRUE(won.count(n)) << "seed " << seed << ": level " << n << " won\n" << csv;
        const double first = MeanLost(won, 1, 5), last = MeanLost(won, 16, 20);
        EXPECT_GE(last, 2 * first) << "seed " << seed << ": health lost over levels 1-5 " << first
                                   << ", over 16-20 " << last << "\n"
                                   << csv;
    }
}
