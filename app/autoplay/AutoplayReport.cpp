/*
 * Turns the level records, kept in the order they were added, into an aligned table for a person
 * and comma-separated rows for a spreadsheet. Both texts are built afresh from the records on
 * every call, so they can be asked for at any point in a run.
 */
#include "app/autoplay/AutoplayReport.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <cstdio>

namespace {

std::string Fixed(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

// Two decimals suit a ratio from 0 to 1: 3 hits of 8 shots is 0.375, written as 0.38 here and as
// 38% in the table.
std::string Fraction(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// Results hold a reason after a colon and never a comma or quote, but quote anyway so that a
// spreadsheet never splits a field.
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string quoted = "\"";
    // Inner quotes are doubled: a "b" becomes "a ""b""".
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

} // namespace

int AutoplayReport::LevelsWon() const {
    int won = 0;
    // Only the exact text "won" counts, and the bot compares this count with its target to decide
    // when to stop.
    for (const auto& r : records_)
        won += r.result == "won" ? 1 : 0;
    return won;
}

std::int64_t AutoplayReport::TotalReward() const {
    std::int64_t total = 0;
    for (const auto& r : records_)
        total += r.reward;
    return total;
}

std::string AutoplayReport::Summary() const {
    std::string out = "level  result                 time  kills  shots  hits  health  lost  accuracy  "
                      "reward   cash  weapon\n";
    for (const auto& r : records_) {
        char line[256];
        // %-20s pads a short result but does not cut a long one: a 34-character reason moves the
        // later columns 14 places right.
        std::snprintf(line, sizeof line,
                      "%5d  %-20s %6s  %2d/%-2d  %5d  %4d  %6d  %4d  %7.0f%%  %6d  %5d  %s\n", r.level,
                      r.result.c_str(), Fixed(r.seconds).c_str(), r.kills, r.enemies, r.shots, r.hits,
                      r.health, r.healthLost, r.Accuracy() * 100, r.reward, r.cash, r.weapon.c_str());
        out += line;
    }
    out += std::to_string(records_.size()) + " plays, " + std::to_string(LevelsWon()) + " won, reward " +
           std::to_string(TotalReward()) + "\n";
    return out;
}

std::string AutoplayReport::Csv() const {
    // These names must keep the order of the fields appended below; health_lost and accuracy come
    // last, unlike in the table.
    std::string out =
        "level,result,seconds,kills,enemies,shots,hits,health,reward,cash,weapon,health_lost,accuracy\n";
    for (const auto& r : records_)
        out += std::to_string(r.level) + "," + CsvField(r.result) + "," + Fixed(r.seconds) + "," +
               std::to_string(r.kills) + "," + std::to_string(r.enemies) + "," + std::to_string(r.shots) +
               "," + std::to_string(r.hits) + "," + std::to_string(r.health) + "," +
               std::to_string(r.reward) + "," + std::to_string(r.cash) + "," + CsvField(r.weapon) + "," +
               std::to_string(r.healthLost) + "," + Fraction(r.Accuracy()) + "\n";
    return out;
}

bool AutoplayReport::WriteCsv(const std::string& path) const {
    std::string error;
    if (Engine::WriteFileAtomically(path, Csv(), &error)) return true;
    Engine::Log::Error("Autoplay: cannot write " + path + ": " + error);
    return false;
}
