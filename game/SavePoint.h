#pragma once
// The moments a player expects the game to have kept their progress: a level won or lost, a
// weapon bought. Besides the pause, resume and quit flushes of the managers, these write the save
// file and the engine's key-value store at once, so that a crash or a power cut right after
// loses neither the reward nor the purchase.
class SavePoint {
public:
    static constexpr const char* LevelWon = "level won";
    static constexpr const char* LevelLost = "level lost";
    static constexpr const char* WeaponBought = "weapon bought";
    // Logged after both stores were written: "Progress saved: " and the moment.
    static constexpr const char* SavedLog = "Progress saved: ";

    // Writes whatever changed in both stores (nothing when nothing changed) and logs the moment.
    static void Reached(const char* moment);
};
