#pragma once
// What a script's log expectations can still ask about the log, and no more: for each text that
// an `expect-log` or `expect-no-log` of the script names, the first line holding it, and the last
// few lines for a failure message. A script that runs for hours would otherwise keep every line
// the game writes.
#include "engine/core/Log.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class ExpectedLogLines : public Engine::LogSink {
public:
    static constexpr std::size_t kRecentLines = 3;

    explicit ExpectedLogLines(const std::vector<std::string>& texts);
    void Write(const Engine::LogLine& line) override;
    // The first line written so far that holds `text` (one of the texts given at construction).
    std::optional<std::string> FirstHolding(const std::string& text) const;
    // The last lines written, oldest first.
    std::vector<std::string> Recent() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::optional<std::string>> firstHolding_;
    std::deque<std::string> recent_;
};
