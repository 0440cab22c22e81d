#include "app/autoplay/AutoplayBot.h"

#include "app/automation/LevelDriver.h"
#include "app/automation/SceneQuery.h"
#include "app/autoplay/LevelPilot.h"
#include "app/autoplay/WeaponChoice.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"
#include "game/menu/MessageCanvas.h"
#include "toolkit/PlayerCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

constexpr const char* kMenuScene = "Menu";
constexpr const char* kLevelScenePrefix = "Level";
// A person looks at an end panel for a moment before tapping on.
constexpr double kPanelSeconds = 2.0;
// Losing the same level this often in a row means the bot cannot clear it: stop trying.
constexpr int kMaxLossesInARow = 8;
// So long without a kill (in game time) means the enemies left are out of the bot's reach, say
// sealed in a room without a door: the level cannot be finished, and the run would never end.
constexpr double kMaxSecondsWithoutKill = 120.0;

bool Active(const Engine::World& world, const std::string& name) {
    const auto found = SceneQuery::Find(world, name);
    return !found.empty() && found.front()->ActiveInHierarchy();
}

std::string TextAt(const Engine::World& world, const std::string& name) {
    const auto found = SceneQuery::Find(world, name);
    if (found.empty()) return "";
    auto* text = SceneQuery::TextOf(*found.front());
    return text ? text->text : "";
}

// The last number in a label ("CASH REWARD\t\t\t250" gives 250); 0 when there is none.
int LastNumber(const std::string& text) {
    const auto end = text.find_last_of("0123456789");
    if (end == std::string::npos) return 0;
    auto begin = end;
    while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9')
        --begin;
    if (begin > 0 && text[begin - 1] == '-') --begin;
    try {
        return std::stoi(text.substr(begin, end - begin + 1));
    } catch (const std::exception&) {
        return 0;
    }
}

int LevelOf(const std::string& sceneName) {
    if (sceneName.rfind(kLevelScenePrefix, 0) != 0) return 0;
    return LastNumber(sceneName);
}

} // namespace

class AutoplayBot::Impl {
public:
    explicit Impl(int levelsToWin) : levelsToWin_(levelsToWin) {}

    bool BeforeFrame(Engine::World& world) {
        if (done_) return true;
        const std::string& scene = world.ActiveScene().name;
        // A restart loads the same scene again: its new controller tells it apart.
        if (scene != sceneName_ || (level_ > 0 && GameController::Instance() != controllerSeen_.Get())) {
            sceneName_ = scene;
            EnterScene(world);
        }
        if (scene == kMenuScene)
            MenuFrame(world);
        else if (level_ > 0)
            LevelFrame(world);
        return done_;
    }

    void Finish(Engine::World& world) {
        if (playing_) CloseRecord(world, "unfinished", 0);
        pilot_.Release();
    }

    std::string StatusText() const { return status_; }
    const AutoplayReport& Report() const { return report_; }
    int ExitCode() const { return exitCode_; }

private:
    void EnterScene(Engine::World& world) {
        menuStep_ = MenuStep::Arrive;
        level_ = LevelOf(world.ActiveScene().name);
        panelSince_.reset();
        message_.Reset();
        controllerSeen_ = level_ > 0 ? GameController::Instance() : nullptr;
        if (level_ > 0) {
            driver_ = LevelDriver();
            pilot_ = LevelPilot();
            killsSeen_ = 0;
            lastKillAt_.reset();
            StartRecord(world);
        }
    }

    // --- the menu: shop, then the highest unlocked level

    enum class MenuStep { Arrive, Shop, OpenLevels, PickLevel, Leaving };

    void MenuFrame(Engine::World& world) {
        if (Active(world, "RateDialog")) {
            SceneQuery::Tap(world, "RateDialog/Window/Later");
            return;
        }
        if (Active(world, "Menu/Message")) {
            SceneQuery::Tap(world, "Menu/Message/OK");
            return;
        }
        switch (menuStep_) {
        case MenuStep::Arrive:
            // After a win the menu opens on the level list; the shop is on the main panel.
            if (Active(world, "Menu/Levels")) SceneQuery::Tap(world, "Menu/Back");
            menuStep_ = MenuStep::Shop;
            break;
        case MenuStep::Shop:
            Shop(world);
            menuStep_ = MenuStep::OpenLevels;
            break;
        case MenuStep::OpenLevels:
            SceneQuery::Tap(world, "MainPanel/Play");
            // The level buttons set their padlocks when they start, at the next frame.
            menuStep_ = MenuStep::PickLevel;
            break;
        case MenuStep::PickLevel:
            for (int n = HighestLevelToStart(); n >= 1; --n) {
                if (SceneQuery::Tap(world, "Levels/Strip/Content/Level" + std::to_string(n))) {
                    SceneQuery::Tap(world, "Menu/Start");
                    break;
                }
            }
            menuStep_ = MenuStep::Leaving;
            break;
        case MenuStep::Leaving:
            break;
        }
        status_ = "[menu] cash " + TextAt(world, "Menu/Cash") + ", " + WonText();
    }

    // Opens the shop, buys the best weapon the cash affords when it beats the equipped one, equips
    // the best weapon owned, and goes back to the main panel.
    void Shop(Engine::World& world) {
        const int cash = LastNumber(TextAt(world, "Menu/Cash"));
        if (!SceneQuery::Tap(world, "MainPanel/Weapons")) return;
        const auto choice = WeaponChoice::Load();
        // The shop opens on the equipped weapon.
        int best = choice.IndexOfName(TextAt(world, "Shop/WeaponName"));
        for (int candidate : choice.BetterThan(best)) {
            if (!SceneQuery::Tap(world, "Shop/Weapon" + std::to_string(candidate))) continue;
            if (Active(world, "Shop/Equip")) {
                best = candidate;
                break;
            }
            if (LastNumber(TextAt(world, "Shop/Price")) <= cash && SceneQuery::Tap(world, "Shop/Buy") &&
                Active(world, "Shop/Equip")) {
                Engine::Log::Info("Autoplay: bought " + TextAt(world, "Shop/WeaponName"));
                best = candidate;
                break;
            }
        }
        if (best >= 0) {
            SceneQuery::Tap(world, "Shop/Weapon" + std::to_string(best));
            SceneQuery::Tap(world, "Shop/Equip");
        }
        SceneQuery::Tap(world, "Menu/Back");
    }

    // --- a level

    // Taps a button under a panel the bot already holds, as a finger would.
    static bool TapChild(const Engine::GameObject* panel, const char* name) {
        auto* object = panel ? panel->Find(name) : nullptr;
        auto* button = object ? object->GetComponent<Engine::Button>() : nullptr;
        return button && button->Press();
    }

    void LevelFrame(Engine::World& world) {
        if (!message_) {
            if (auto* messages = world.FindObjectOfType<MessageCanvas>()) message_ = messages->msgPopup;
        }
        if (message_ && message_->ActiveInHierarchy()) {
            TapChild(message_.Get(), "OK");
            return;
        }
        if (!driver_.Attach(world)) {
            // A level file that could not be used gives a scene with only its message and a way
            // back; no playing finishes it.
            if (!world.FindObjectOfType<GameController>()) GiveUp(world, "could not be loaded");
            return;
        }
        auto* controller = driver_.Controller();
        if (!controller) return;
        const bool won = controller->gameWin && controller->gameWin->ActiveInHierarchy();
        const bool lost = controller->gameOver && controller->gameOver->ActiveInHierarchy();
        if (won || lost) {
            EndPanel(world, *controller, won);
            return;
        }
        if (controller->isGameover) {
            // The level is decided; its panel comes after the delay.
            pilot_.Release();
            if (playing_ && !endedAt_) endedAt_ = world.gameTime();
            // A retry counts its own time without a kill.
            lastKillAt_.reset();
            return;
        }
        const PlayerState state = driver_.State();
        if (state.kills != killsSeen_ || !lastKillAt_) {
            killsSeen_ = state.kills;
            lastKillAt_ = world.gameTime();
        } else if (world.gameTime() - *lastKillAt_ > kMaxSecondsWithoutKill) {
            GiveUp(world,
                   "has had no kill for " + std::to_string(static_cast<int>(kMaxSecondsWithoutKill)) + " s");
            return;
        }
        pilot_.Step(world, driver_, state);
        UpdateStatus(state);
    }

    // Stops the run on a level the bot cannot finish, with its reason in the log and the report.
    void GiveUp(Engine::World& world, const std::string& reason) {
        pilot_.Release();
        Engine::Log::Error("Autoplay: level " + std::to_string(level_) + " " + reason + "; giving up");
        CloseRecord(world, "gave up: " + reason, 0);
        exitCode_ = 1;
        done_ = true;
    }

    void EndPanel(Engine::World& world, GameController& controller, bool won) {
        pilot_.Release();
        if (!panelSince_) {
            panelSince_ = world.realTime();
            if (won)
                CloseRecord(world, "won", LastNumber(controller.winCash ? controller.winCash->text : ""));
            else
                CloseRecord(world, "lost: " + (controller.gameOverText ? controller.gameOverText->text : ""),
                            0);
        }
        if (world.realTime() - *panelSince_ < kPanelSeconds) return;
        if (won) {
            if (report_.LevelsWon() >= levelsToWin_ || level_ >= GameLevels) {
                done_ = true;
                return;
            }
            TapChild(controller.gameWin.Get(), "Next");
        } else if (lossesInARow_ >= kMaxLossesInARow) {
            Engine::Log::Error("Autoplay: level " + std::to_string(level_) + " lost " +
                               std::to_string(lossesInARow_) + " times in a row; giving up");
            exitCode_ = 1;
            done_ = true;
        } else {
            TapChild(controller.gameOver.Get(), "Restart");
        }
    }

    void StartRecord(Engine::World& world) {
        record_ = LevelRecord{};
        record_.level = level_;
        startedAt_ = world.gameTime();
        endedAt_.reset();
        playing_ = true;
    }

    void CloseRecord(Engine::World& world, const std::string& result, int reward) {
        if (!playing_) return;
        playing_ = false;
        const PlayerState state = driver_.Attached() ? driver_.State() : PlayerState{};
        record_.result = result;
        record_.seconds = endedAt_.value_or(world.gameTime()) - startedAt_;
        record_.kills = state.kills;
        record_.enemies = state.enemies;
        record_.shots = pilot_.Shots();
        record_.hits = pilot_.Hits();
        record_.health = static_cast<int>(state.health);
        const auto* player = driver_.Attached() ? driver_.Player() : nullptr;
        const float full = player ? player->maxHitPoints : 100.0f;
        record_.healthLost = std::max(0, static_cast<int>(std::lround(full)) - record_.health);
        record_.reward = reward;
        record_.cash = driver_.Cash();
        record_.weapon = driver_.WeaponName();
        lossesInARow_ = result.rfind("lost", 0) == 0 ? lossesInARow_ + 1 : 0;
        report_.Add(record_);
        char line[200];
        std::snprintf(
            line, sizeof line,
            "Autoplay: level %d %s in %.1f s, kills %d/%d, health %d (lost %d), accuracy %.0f%%, reward %d",
            record_.level, record_.result.c_str(), record_.seconds, record_.kills, record_.enemies,
            record_.health, record_.healthLost, record_.Accuracy() * 100, record_.reward);
        Engine::Log::Info(line);
    }

    void UpdateStatus(const PlayerState& s) {
        char line[200];
        std::snprintf(line, sizeof line, "[level %d] kills %d/%d, health %d, ammo %d \\ %d, cash %d, %s",
                      level_, s.kills, s.enemies, static_cast<int>(s.health), s.loaded, s.reserve,
                      driver_.Cash(), WonText().c_str());
        status_ = line;
    }

    // The next level is the highest unlocked one, as a player goes on. A development build opens
    // every level, so there the bot goes on from the levels it has won in this run instead of
    // starting at the last level with a pistol.
    int HighestLevelToStart() const {
        if (!Engine::Application::isDebugBuild()) return GameLevels;
        int won = 0;
        for (const LevelRecord& record : report_.Records())
            if (record.result == "won") won = std::max(won, record.level);
        return std::min(won + 1, GameLevels);
    }

    std::string WonText() const { return std::to_string(report_.LevelsWon()) + " won"; }

    static constexpr int GameLevels = AutoplayBot::AllLevels;
    int levelsToWin_;
    bool done_ = false;
    int exitCode_ = 0;
    std::string sceneName_;
    std::string status_ = "[autoplay] starting";
    MenuStep menuStep_ = MenuStep::Arrive;
    int level_ = 0;
    LevelDriver driver_;
    LevelPilot pilot_;
    AutoplayReport report_;
    LevelRecord record_;
    bool playing_ = false;
    double startedAt_ = 0;
    std::optional<double> endedAt_;
    std::optional<double> panelSince_;
    Engine::Ref<Engine::GameObject> message_;
    Engine::Ref<GameController> controllerSeen_;
    int lossesInARow_ = 0;
    int killsSeen_ = 0;
    std::optional<double> lastKillAt_; // game time of the last kill, or of the start of play
};

AutoplayBot::AutoplayBot(int levelsToWin) : impl_(std::make_unique<Impl>(levelsToWin)) {}
AutoplayBot::~AutoplayBot() = default;
bool AutoplayBot::BeforeFrame(Engine::World& world) { return impl_->BeforeFrame(world); }
void AutoplayBot::Finish(Engine::World& world) { impl_->Finish(world); }
std::string AutoplayBot::StatusText() const { return impl_->StatusText(); }
const AutoplayReport& AutoplayBot::Report() const { return impl_->Report(); }
int AutoplayBot::ExitCode() const { return impl_->ExitCode(); }
