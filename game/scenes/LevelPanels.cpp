#include "game/scenes/LevelPanels.h"

#include "framework/ui/SafeArea.h"

#include "game/level/GameController.h"
#include "game/menu/MessageCanvas.h"
#include "game/scenes/UiBuilder.h"

using namespace UiBuilder;
using Engine::GameObject;
using Engine::Ref;
using Engine::World;

namespace {

constexpr Engine::Vector2 kScreen{1280, 720};

template <class T> std::function<void()> On(T& target, void (T::*action)()) {
    const Ref<T> ref(&target);
    return [ref, action] {
        if (auto* t = ref.Get()) (t->*action)();
    };
}

GameObject& Screen(World& world, const char* name, GameObject& root, const char* title, const char* key) {
    auto& panel = Panel(world, name, &root, {}, kScreen);
    Backdrop(panel);
    if (title) Localized(Line(world, "Title", panel, title, {0, 220}, 56, 1000), key);
    panel.SetActive(false);
    return panel;
}

GameObject& BuildHud(World& world, GameObject& root, GameController& c) {
    auto& hud = Panel(world, "HUD", &root, {}, kScreen);
    // The HUD's corners hold the player's state, the radar and the controls: keep them off a notch.
    hud.AddComponent<Orsel::SafeArea>();
    c.HUD = &hud;
    // Top left: the player's own state; the radar takes the top right, the controls the bottom.
    c.healthText = &Label(world, "Health", hud, "100", {-520, 320}, 40);
    c.ammo_bulletsText = &Label(world, "Ammo", hud, "0 \\ 0", {-520, 270}, 40);
    c.enemiesText = &Label(world, "Kills", hud, "0 \\ 0", {-520, 220}, 40);
    MakeButton(world, "Pause", hud, "II", On(c, &GameController::pauseGame), {0, 320}, {80, 60});
    return hud;
}

void BuildGameOver(World& world, GameObject& root, GameController& c) {
    auto& panel = Screen(world, "GameOver", root, "GAME OVER", "GAME_OVER");
    c.gameOver = &panel;
    c.gameOverText = &Line(world, "Reason", panel, "", {0, 100}, 44, 1000);
    Localized(MakeButton(world, "Restart", panel, "RETRY", On(c, &GameController::Restart), {-150, -150}),
              "RETRY");
    Localized(MakeButton(world, "Menu", panel, "MENU", On(c, &GameController::Menu), {150, -150}), "MENU");
}

void BuildGameWin(World& world, GameObject& root, GameController& c) {
    auto& panel = Screen(world, "GameWin", root, "LEVEL COMPLETE", "LEVEL_COMPLETE");
    c.gameWin = &panel;
    c.winCash = &Line(world, "WinCash", panel, "", {0, 100}, 40, 1000);
    c.totalCash = &Line(world, "TotalCash", panel, "", {0, 30}, 40, 1000);
    Localized(MakeButton(world, "Next", panel, "NEXT", On(c, &GameController::Next), {0, -100}), "NEXT");
    Localized(MakeButton(world, "Restart", panel, "REPLAY", On(c, &GameController::Restart), {-280, -220}),
              "REPLAY");
    Localized(MakeButton(world, "Menu", panel, "MENU", On(c, &GameController::Menu), {280, -220}), "MENU");
}

void BuildPause(World& world, GameObject& root, GameController& c) {
    auto& panel = Screen(world, "PausePanel", root, "PAUSED", "PAUSED");
    c.pausePanel = &panel;
    Localized(MakeButton(world, "Resume", panel, "RESUME", On(c, &GameController::resumeGame), {0, 80}),
              "RESUME");
    Localized(MakeButton(world, "Restart", panel, "RESTART", On(c, &GameController::Restart), {0, -20}),
              "RESTART");
    Localized(MakeButton(world, "Menu", panel, "MENU", On(c, &GameController::Menu), {0, -120}), "MENU");
    Localized(
        MakeButton(world, "Store", panel, "RATE", On(c, &GameController::ShowStore), {-300, -250}, {200, 70}),
        "RATE");
    Localized(MakeButton(world, "Quit", panel, "QUIT", On(c, &GameController::Quit), {300, -250}, {200, 70}),
              "QUIT");
}

void BuildLoading(World& world, GameObject& root, GameController& c) {
    auto& panel = Screen(world, "Loading", root, nullptr, nullptr);
    Localized(Label(world, "Text", panel, "LOADING...", {}, 56), "LOADING");
    c.loading = &panel;
}

} // namespace

GameObject& BuildLevelPanels(World& world, GameObject& root, GameController& controller) {
    auto& hud = BuildHud(world, root, controller);
    BuildGameOver(world, root, controller);
    BuildGameWin(world, root, controller);
    BuildPause(world, root, controller);
    BuildLoading(world, root, controller);
    return hud;
}

void BuildTargetMessage(World& world, GameObject& root, GameObject& hud, MessageCanvas& messages) {
    messages.HUD = &hud;
    auto& popup = Panel(world, "Message", &root, {}, {700, 360});
    Backdrop(popup);
    messages.msgHeading = &Label(world, "Heading", popup, "", {0, 110}, 44);
    messages.msgHeading->GetComponent<Engine::RectTransform>()->sizeDelta = {640, 60};
    messages.msgDescription = &Label(world, "Description", popup, "", {0, 10});
    messages.msgDescription->GetComponent<Engine::RectTransform>()->sizeDelta = {640, 140};
    Localized(
        MakeButton(world, "OK", popup, "OK", On(messages, &MessageCanvas::OKButton), {-130, -120}, {200, 80}),
        "OK");
    Localized(MakeButton(world, "Weapons", popup, "WEAPONS", On(messages, &MessageCanvas::WeaponsButton),
                         {130, -120}, {200, 80}),
              "WEAPONS");
    popup.SetActive(false);
    messages.msgPopup = &popup;
}
