#include "app/automation/ExpectedLogLines.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A script's expectations ask about the whole log, but only what they name is kept: a script of
// hours writes lines without end.
TEST(ExpectedLogLines, KeepsTheFirstLineHoldingEachExpectedTextAndTheLastFew) {
    const auto log =
        std::make_shared<ExpectedLogLines>(std::vector<std::string>{"Scene loaded: Menu", "never"});
    Engine::Log::AddSink(log);
    Engine::Log::Info("Scene loaded: Logo");
    Engine::Log::Warning("Scene loaded: Menu (build index 1)");
    for (int i = 0; i < 10000; ++i)
        Engine::Log::Info("frame " + std::to_string(i));
    Engine::Log::Info("Scene loaded: Menu again");
    Engine::Log::RemoveSink(log);

    EXPECT_EQ(log->FirstHolding("Scene loaded: Menu"), "Scene loaded: Menu (build index 1)");
    EXPECT_EQ(log->FirstHolding("never"), std::nullopt);
    EXPECT_EQ(log->FirstHolding("frame 1"), std::nullopt) << "a text no expectation names is not kept";
    EXPECT_EQ(log->Recent(),
              (std::vector<std::string>{"frame 9998", "frame 9999", "Scene loaded: Menu again"}));
}

} // namespace
