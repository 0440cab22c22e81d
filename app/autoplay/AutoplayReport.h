#pragma once
// The bot's balance report: one record per level played, printed as a summary and written as CSV
// for a level designer.
#include <cstdint>
#include <string>
#include <vector>

struct LevelRecord {
    int level = 0;
    std::string result; // "won", "lost: <reason>", "gave up: <reason>" or "unfinished"
    double seconds = 0; // game time from the first frame of play to the end
    int kills = 0;
    int enemies = 0;
    int shots = 0;
    int hits = 0;
    int health = 0;     // left at the end
    int healthLost = 0; // of the hit points the player started with
    int reward = 0;     // cash paid for this play
    int cash = 0;       // the profile's cash after it
    std::string weapon;
    // Shots that hit an enemy, of all shots fired (0 without a shot).
    double Accuracy() const { return shots > 0 ? static_cast<double>(hits) / shots : 0; }
};

class AutoplayReport {
public:
    void Add(LevelRecord record) { records_.push_back(std::move(record)); }
    const std::vector<LevelRecord>& Records() const { return records_; }
    int LevelsWon() const;
    // Wider than a reward: a few levels paying near an int's limit add up past it.
    std::int64_t TotalReward() const;

    // The table a person reads at the end of a run.
    std::string Summary() const;
    std::string Csv() const;
    // Written atomically; false (and a log line) when the file cannot be written.
    bool WriteCsv(const std::string& path) const;

    static constexpr const char* FileName = "autoplay.csv";

private:
    std::vector<LevelRecord> records_;
};
