/*
 * Matches log lines against a fixed set of texts. Write updates the matches and the recent lines
 * under the mutex that both readers also take.
 */
#include "app/automation/ExpectedLogLines.h"

ExpectedLogLines::ExpectedLogLines(const std::vector<std::string>& texts) {
    // A text named twice shares one entry, since emplace ignores the repeat.
    for (const auto& text : texts)
        firstHolding_.emplace(text, std::nullopt);
}

void ExpectedLogLines::Write(const Engine::LogLine& line) {
    const std::lock_guard lock(mutex_);
    for (auto& [text, first] : firstHolding_)
        if (!first && line.text.find(text) != std::string::npos) first = line.text;
    recent_.push_back(line.text);
    if (recent_.size() > kRecentLines) recent_.pop_front();
}

std::optional<std::string> ExpectedLogLines::FirstHolding(const std::string& text) const {
    const std::lock_guard lock(mutex_);
    const auto it = firstHolding_.find(text);
    // A text not given at construction looks the same as one not yet seen.
    return it == firstHolding_.end() ? std::nullopt : it->second;
}

std::vector<std::string> ExpectedLogLines::Recent() const {
    const std::lock_guard lock(mutex_);
    return {recent_.begin(), recent_.end()};
}
