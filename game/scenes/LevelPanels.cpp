#include "game/scenes/LevelPanels.h"

#include "engine/core/Resources.h"
#include "framework/ui/SafeArea.h"

#include "game/level/GameController.h"
#include "game/menu/MessageCanvas.h"
#include "game/scenes/UiBuilder.h"

using namespace UiBuilder;
using Engine::GameObject;
using Engine::Ref;
using Engine::World;

namespace {

// The HUD's figures stay legible over any wall: white with a dark rim, after their icons.
constexpr Engine::Color kHudOutline{0, 0, 0, 0.85f};
constexpr float kEdge = 20;
constexpr float kHudRow = 52;
constexpr const char* kCoinSprite = "UI/Coin";

Engine::Sprite* SpriteAt(const char* path) { return Engine::Resources::Require<Engine::Sprite>(path); }

template <class T> std::function<void()> On(T& target, void (T::*action)()) {
    const Ref<T> ref(&target);
    return [ref, action] {
        if (auto* t = ref.Get()) (t->*action)();
    };
}

// An end or pause panel: the level dimmed behind a framed window of `frame` size, its title at the
// top of the frame.
GameObject& Screen(World& world, const char* name, GameObject& root, const char* title, const char* key,
                   Engine::Vector2 frame) {
    auto& panel = Panel(world, name, &root);
    ModalCover(panel);
    Frame(world, panel, frame);
    if (title) Localized(Line(world, "Title", panel, title, {0, frame.y / 2 - 60}, 56, frame.x - 80), key);
    panel.SetActive(false);
    return panel;
}

// A HUD figure: its icon at the top left, the text beside it.
Engine::Text& HudFigure(World& world, GameObject& hud, const char* name, const char* icon,
                        const std::string& text, int row) {
    const float top = kEdge + kHudRow * static_cast<float>(row);
    auto& picture = Picture(world, std::string(name) + "Icon", hud, SpriteAt(icon), {}, {40, 40});
    picture.raycastTarget = false;
    Pin(picture.gameObject(), {0, 1}, {kEdge, top + 4});
    auto& label = Label(world, name, hud, text, {}, 40);
    label.GetComponent<Engine::RectTransform>()->sizeDelta = {240, 48};
    Pin(label.gameObject(), {0, 1}, {kEdge + 52, top});
    label.alignment = Engine::TextAlignment::Left;
    label.outlineColor = kHudOutline;
    label.raycastTarget = false;
    return label;
}

GameObject& BuildHud(World& world, GameObject& root, GameController& c) {
    auto& hud = Panel(world, "HUD", &root);
    // The HUD's corners hold the player's state, the radar and the controls: keep them off a notch.
    hud.AddComponent<Orsel::SafeArea>();
    c.HUD = &hud;
    // Top left: the player's own state; the radar takes the top right, the controls the bottom.
    c.healthText = &HudFigure(world, hud, "Health", "UI/Hud/Health", "100", 0);
    c.ammo_bulletsText = &HudFigure(world, hud, "Ammo", "UI/Hud/Ammo", "0 \\ 0", 1);
    c.enemiesText = &HudFigure(world, hud, "Kills", "UI/Hud/Kills", "0 \\ 0", 2);
    auto& pause = MakeButton(world, "Pause", hud, "II", On(c, &GameController::pauseGame), {}, {80, 60});
    Pin(pause.gameObject(), {0.5f, 1}, {0, kEdge});
    return hud;
}

void BuildGameOver(World& world, GameObject& root, GameController& c) {
    auto& panel = Screen(world, "GameOver", root, "GAME OVER", "GAME_OVER", {720, 480});
    c.gameOver = &panel;
    c.gameOverText = &Line(world, "Reason", panel, "", {0, 50}, 44, 640);
    auto& retry = Localized(
        MakeButton(world, "Restart", panel, "RETRY", On(c, &GameController::Restart), {-150, -140}), "RETRY");
    auto& menu = Localized(
        MakeButton(world, "Menu", panel, "MENU", On(c, &GameController::Menu), {150, -140}), "MENU");
    OneCaptionSize(panel, {&retry, &menu});
}

void BuildGameWin(World& world, GameObject& root, GameController& c) {
    auto& panel = Screen(world, "GameWin", root, "LEVEL COMPLETE", "LEVEL_COMPLETE", {800, 560});
    c.gameWin = &panel;
    // Two rows as in a table: the labels start at one column, the figures end at another, each
    // followed by its coin. The reward row is one text (its words, tabs, its figure), which the
    // renderer sets in those two columns; the total's label is an element of its own.
    constexpr float kLabelStart = -310, kFigureEnd = 250;
    constexpr float kRewardRow = 110, kTotalRow = 40;
    c.winCash = &Line(world, "WinCash", panel, "", {(kLabelStart + kFigureEnd) / 2, kRewardRow}, 40,
                      kFigureEnd - kLabelStart);
    c.winCash->alignment = Engine::TextAlignment::Left;
    constexpr float kTotalLabelWidth = 360, kTotalWidth = 200;
    auto& totalLabel = Localized(Line(world, "TotalLabel", panel, "TOTAL CASH",
                                      {kLabelStart + kTotalLabelWidth / 2, kTotalRow}, 40, kTotalLabelWidth),
                                 "TOTAL CASH");
    totalLabel.alignment = Engine::TextAlignment::Left;
    c.totalCash =
        &Line(world, "TotalCash", panel, "", {kFigureEnd - kTotalWidth / 2, kTotalRow}, 40, kTotalWidth);
    c.totalCash->alignment = Engine::TextAlignment::Right;
    for (const float y : {kRewardRow, kTotalRow})
        Picture(world, "Coin", panel, SpriteAt(kCoinSprite), {kFigureEnd + 34, y}, {40, 40}).raycastTarget =
            false;
    auto& next =
        Localized(MakeButton(world, "Next", panel, "NEXT", On(c, &GameController::Next), {0, -80}), "NEXT");
    auto& replay = Localized(MakeButton(world, "Restart", panel, "REPLAY", On(c, &GameController::Restart),
                                        {-200, -190}, {220, 80}),
                             "REPLAY");
    auto& menu = Localized(
        MakeButton(world, "Menu", panel, "MENU", On(c, &GameController::Menu), {200, -190}, {220, 80}),
        "MENU");
    OneCaptionSize(panel, {&next, &replay, &menu});
}

void BuildPause(World& world, GameObject& root, GameController& c) {
    auto& panel = Screen(world, "PausePanel", root, "PAUSED", "PAUSED", {760, 580});
    c.pausePanel = &panel;
    auto& resume = Localized(
        MakeButton(world, "Resume", panel, "RESUME", On(c, &GameController::resumeGame), {0, 110}), "RESUME");
    auto& restart = Localized(
        MakeButton(world, "Restart", panel, "RESTART", On(c, &GameController::Restart), {0, 15}), "RESTART");
    auto& menu =
        Localized(MakeButton(world, "Menu", panel, "MENU", On(c, &GameController::Menu), {0, -80}), "MENU");
    OneCaptionSize(panel, {&resume, &restart, &menu});
    auto& store = Localized(
        MakeButton(world, "Store", panel, "RATE", On(c, &GameController::ShowStore), {-200, -200}, {220, 70}),
        "RATE");
    auto& quit = Localized(
        MakeButton(world, "Quit", panel, "QUIT", On(c, &GameController::Quit), {200, -200}, {220, 70}),
        "QUIT");
    OneCaptionSize(panel, {&store, &quit});
}

void BuildLoading(World& world, GameObject& root, GameController& c) {
    // The loading screen covers the whole level.
    auto& panel = Stretch(Panel(world, "Loading", &root));
    panel.AddComponent<Engine::Image>().sprite = SpriteAt("UI/MenuBackground");
    Localized(Line(world, "Text", panel, "LOADING...", {}, 56, 800), "LOADING");
    panel.SetActive(false);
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
    Backdrop(popup); // a framed window in the middle; the level stays visible (frozen) around it
    messages.msgHeading = &Label(world, "Heading", popup, "", {0, 110}, 44);
    messages.msgHeading->GetComponent<Engine::RectTransform>()->sizeDelta = {640, 60};
    messages.msgDescription = &Label(world, "Description", popup, "", {0, 10});
    messages.msgDescription->GetComponent<Engine::RectTransform>()->sizeDelta = {640, 140};
    auto& ok = Localized(
        MakeButton(world, "OK", popup, "OK", On(messages, &MessageCanvas::OKButton), {-130, -120}, {200, 80}),
        "OK");
    auto& weapons = Localized(MakeButton(world, "Weapons", popup, "WEAPONS",
                                         On(messages, &MessageCanvas::WeaponsButton), {130, -120}, {200, 80}),
                              "WEAPONS");
    OneCaptionSize(popup, {&ok, &weapons});
    popup.SetActive(false);
    messages.msgPopup = &popup;
}
