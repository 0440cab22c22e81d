#pragma once
// A bot that plays the game as a person would, through the same controls: menu buttons, the
// touch controls and the keyboard that the toolkit's input reader reads. From the menu it buys
// and equips a better weapon when it can afford one and starts the highest unlocked level; in a
// level it walks toward the enemies along the toolkit's paths, aims, fires and reloads; after a
// win it goes on, after a loss it retries.
#include "app/autoplay/AutoplayReport.h"

#include <memory>
#include <string>

namespace Engine {
class World;
}

class AutoplayBot {
public:
    // Stops once `levelsToWin` levels have been won (or the last level is cleared).
    static constexpr int AllLevels = 20;
    explicit AutoplayBot(int levelsToWin);
    ~AutoplayBot();
    AutoplayBot(const AutoplayBot&) = delete;
    AutoplayBot& operator=(const AutoplayBot&) = delete;

    // Called by the headless host before every frame; true once the bot has finished.
    bool BeforeFrame(Engine::World& world);
    // Closes the level being played, if any, as unfinished (the run stopped under it).
    void Finish(Engine::World& world);

    // One line for a person watching: level, kills, health, ammunition, cash.
    std::string StatusText() const;
    const AutoplayReport& Report() const;
    // 0 once the levels asked for were won; 1 when the bot gave up on a level.
    int ExitCode() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};
