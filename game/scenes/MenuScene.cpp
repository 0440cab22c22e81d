#include "game/scenes/MenuScene.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "framework/services/CrosspromoButton.h"
#include "framework/ui/SafeArea.h"
#include "game/WeaponsInfo.h"
#include "game/audio/MusicController.h"
#include "game/audio/SoundController.h"
#include "game/audio/ToggleVolume.h"
#include "game/menu/CaptionRow.h"
#include "game/menu/CodigoDebug.h"
#include "game/menu/LeadingIcon.h"
#include "game/menu/LevelButton.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenuNew.h"
#include "game/menu/MenuPopup.h"
#include "game/menu/ShopDisplay.h"
#include "game/scenes/AudioPlayers.h"
#include "game/scenes/LevelScenes.h"
#include "game/scenes/UiBuilder.h"

using namespace UiBuilder;
using Engine::GameObject;
using Engine::Ref;
using Engine::World;

namespace {

Engine::Sprite* SpriteAt(const char* path) { return Engine::Resources::Require<Engine::Sprite>(path); }

constexpr const char* kGameTitle = "ORSEL STRIKE";
constexpr Engine::Color kTitleColor{1, 0.72f, 0.2f, 1};
constexpr Engine::Color kTitleOutline{0.12f, 0.06f, 0.02f, 1};
constexpr Engine::Color kEquippedOutline{0.02f, 0.3f, 0.08f, 1};
constexpr Engine::Color kBarTrackColor{1, 1, 1, 0.18f};
constexpr Engine::Color kBarFillColor{1, 0.72f, 0.2f, 1};
// Controls in the corners keep this far from the screen's (or the safe area's) edges.
constexpr float kEdge = 20;
// A screen's title fits between the back button and the cash on the narrowest screen (960 units).
constexpr float kScreenTitleWidth = 400;
// The bottom row of the main panel: one button in the middle of each third of the panel, so the
// row spreads with the screen and still fits a 4:3 screen less a cut-out at each side. Its buttons
// are the menu's lesser ones, as low as the corner buttons and with their caption size, so the
// longest caption ("DINERO GRATIS") shrinks little below its neighbours'.
constexpr Engine::Vector2 kRowButton{240, 64};
void PlaceInRow(Engine::Button& button, int third) {
    auto& rect = *button.GetComponent<Engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = {(1.0f + 2.0f * static_cast<float>(third)) / 6.0f, 0.5f};
}
// The weapon on display sits right of the centre, clear of the list on the left edge.
constexpr float kDetailsOffset = 170;

// Buttons call the live menu through a reference, so a click after the menu is gone is ignored.
std::function<void()> On(MainMenuNew& menu, void (MainMenuNew::*action)()) {
    const Ref<MainMenuNew> ref(&menu);
    return [ref, action] {
        if (auto* m = ref.Get()) (m->*action)();
    };
}
template <class F> std::function<void()> With(MainMenuNew& menu, F action) {
    const Ref<MainMenuNew> ref(&menu);
    return [ref, action] {
        if (auto* m = ref.Get()) action(*m);
    };
}

void BuildMainPanel(World& world, GameObject& root, MainMenuNew& menu) {
    auto& panel = Stretch(Panel(world, "MainPanel", &root));
    menu.menuCanvas = &panel;
    // The game's name heads the menu, between the corner controls.
    auto& title = Line(world, "Title", panel, kGameTitle, {0, 215}, 84, 880);
    title.GetComponent<Engine::RectTransform>()->sizeDelta = {880, 100};
    title.color = kTitleColor;
    title.outlineColor = kTitleOutline;
    title.outlineWidth = 4;
    Localized(MakeButton(world, "Play", panel, "PLAY",
                         With(menu,
                              [](MainMenuNew& m) {
                                  SoundController::PlayClick();
                                  m.openLevelCanvas();
                              }),
                         {0, 110}),
              "PLAY");
    Localized(MakeButton(world, "Weapons", panel, "WEAPONS",
                         With(menu,
                              [](MainMenuNew& m) {
                                  SoundController::PlayClick();
                                  m.openWeaponCanvas();
                                  m.defaultWeapon();
                              }),
                         {0, 10}),
              "WEAPONS");
    Localized(MakeButton(world, "Settings", panel, "SETTINGS",
                         With(menu, [](MainMenuNew& m) { m.settingsBtn(true); }), {0, -90}),
              "SETTINGS");
    auto& rate = Localized(
        MakeButton(world, "Rate", panel, "RATE US", On(menu, &MainMenuNew::Rateus), {0, -250}, kRowButton),
        "RATE_US");
    auto& freeCash = Localized(MakeButton(world, "FreeCash", panel, "FREE CASH",
                                          On(menu, &MainMenuNew::ShowRewardedAd), {0, -250}, kRowButton),
                               "FREE_CASH");
    auto& quit = Localized(
        MakeButton(world, "Quit", panel, "QUIT", On(menu, &MainMenuNew::Quit), {0, -250}, kRowButton),
        "QUIT");
    PlaceInRow(rate, 0);
    PlaceInRow(freeCash, 1);
    PlaceInRow(quit, 2);
    OneCaptionSize(panel, {&rate, &freeCash, &quit});
    menu.rateButton = &rate;
    menu.btnWatchRewardedAd = &freeCash.gameObject();
    menu.quitButton = &quit;
    // The package decides whether its pop-up shows; the control asks only when the rate settings
    // switch cross-promotion on, and does nothing otherwise.
    auto& promo =
        Localized(MakeButton(world, "CrossPromo", panel, "MORE GAMES", {}, {}, {260, 64}), "MORE_GAMES");
    Pin(promo.gameObject(), {0, 1}, {kEdge, kEdge});
    promo.onClick.AddListener(Engine::Delegate<void()>::Bind(
        &promo.gameObject().AddComponent<Orsel::CrosspromoButton>(), &Orsel::CrosspromoButton::buttonAction));
    auto& deleteButton = Localized(MakeButton(world, "DeletePrefs", panel, "DELETE PREFS",
                                              On(menu, &MainMenuNew::DeletePrefs), {}, {260, 64}),
                                   "DELETE_PREFS")
                             .gameObject();
    // At the right above the bottom row: under the cash it would reach the title on a 4:3 screen.
    Pin(deleteButton, {1, 0}, {kEdge, 160});
    deleteButton.SetActive(false);
    menu.deleteButton = &deleteButton;
}

void BuildLevelCanvas(World& world, GameObject& root, MainMenuNew& menu) {
    auto& canvas = Stretch(Panel(world, "Levels", &root));
    menu.levelCanvas = &canvas;
    auto& selection = canvas.AddComponent<LevelSelection>();
    selection.selectedLvlArrowTemplate = kSelectedLevelArrowTemplate;
    Localized(Line(world, "Title", canvas, "SELECT LEVEL", {0, 260}, 44, kScreenTitleWidth), "SELECT_LEVEL");

    // The strip runs across the whole width of the screen.
    auto& strip = Panel(world, "Strip", &canvas, {0, 0}, {0, 400});
    auto& stripRect = *strip.GetComponent<Engine::RectTransform>();
    stripRect.anchorMin = {0, 0.5f};
    stripRect.anchorMax = {1, 0.5f};
    auto& scroll = strip.AddComponent<Engine::ScrollRect>();
    // Invisible, but it takes the finger between the tiles, so the whole strip can be swiped.
    strip.AddComponent<Engine::Image>().color = Engine::Color{1, 1, 1, 0};
    // The strip scrolls to position / content width, which puts a level at position x at
    // x * view width / content width + padding from the view's left edge. This width and padding
    // keep every level's whole tile inside the view when the strip scrolls to it, from level 1
    // (position 188) to level 20 (position 5044), with 180-unit tiles in any view from 960 units
    // (a 4:3 tablet) to 1707 (a 64:27 phone), with room for the frame: level 1's tile starts at
    // 110 + 188 * 960 / 6600 - 95 > 40, and level 20's ends at 110 + 5044 * 960 / 6600 + 95 < 950.
    auto& content = Panel(world, "Content", &strip, {0, 0}, {6600, 400});
    constexpr float kPadding = 110;
    scroll.content = content.GetComponent<Engine::RectTransform>();
    selection.levelsScrollRect = &scroll;

    Engine::Sprite* padlock = SpriteAt("UI/Padlock");
    Engine::Sprite* tile = SpriteAt("UI/LevelTile");
    Engine::Sprite* borderSprite = SpriteAt("UI/LevelBorder");
    // The tiles stand evenly from level 1's position to level 20's: the positions, which the strip
    // scrolls to, trace a winding path whose steps look uneven in a straight row. A tile is at most
    // 124 units from its level's position, so the scroll still brings its whole tile into view.
    constexpr float kFirst = LevelSelection::levelPositions.front(),
                    kLast = LevelSelection::levelPositions.back();
    constexpr float kStep = (kLast - kFirst) / (LevelSelection::LevelCount - 1);
    for (int n = 1; n <= LevelSelection::LevelCount; ++n) {
        const float x = kFirst + kStep * static_cast<float>(n - 1);
        auto& button =
            MakeButton(world, "Level" + std::to_string(n), content, "",
                       With(menu, [n](MainMenuNew& m) { m.Game(n); }), {x + kPadding, 0}, {180, 180});
        // Positions along the strip count from its left edge.
        auto* buttonRect = button.GetComponent<Engine::RectTransform>();
        buttonRect->anchorMin = buttonRect->anchorMax = {0, 0.5f};
        button.GetComponent<Engine::Image>()->sprite = tile;
        auto& level = button.gameObject().AddComponent<LevelButton>();
        level.num = n;
        auto& border = Picture(world, "Border", button.gameObject(), borderSprite, {}, {190, 190});
        border.type = Engine::ImageType::Sliced;
        selection.levelBorderImgs.emplace_back(&border);
        level.number = &Label(world, "Number", button.gameObject(), std::to_string(n), {}, 64);
        level.number->color = kCaptionColor;
        level.number->GetComponent<Engine::RectTransform>()->sizeDelta = {140, 100};
        level.locked = &Picture(world, "Locked", button.gameObject(), padlock, {}, {80, 80});
    }
    canvas.SetActive(false);
}

void BuildShop(World& world, GameObject& root, MainMenuNew& menu) {
    auto& shop = Stretch(Panel(world, "Shop", &root));
    menu.weaponCanvas = &shop;
    Localized(Line(world, "Title", shop, "WEAPON SHOP", {0, 310}, 44, kScreenTitleWidth), "WEAPON_SHOP");
    auto& display = shop.AddComponent<ShopDisplay>();
    display.menu = &menu;
    Engine::Sprite* coin = SpriteAt(kCoinSprite);
    // The list runs down the left edge; the weapon on display takes the space beside it.
    WeaponsInfo* catalogue = WeaponsInfo::Load();
    // The list's names at one size, as one list.
    auto& names = shop.AddComponent<CaptionRow>();
    if (catalogue) {
        for (std::size_t i = 0; i < catalogue->weapons.size(); ++i) {
            Weapon* weapon = catalogue->weapons[i];
            const float y = 215.0f - 95.0f * static_cast<float>(i);
            // A weapon the catalogue could not load keeps its place in the list, hidden.
            auto& button = MakeButton(
                world, "Weapon" + std::to_string(i), shop, weapon ? weapon->weaponName : "-",
                With(menu, [weapon](MainMenuNew& m) { m.WeaponBtn_OnClick(weapon); }), {}, {300, 84});
            Pin(button.gameObject(), {0, 0.5f}, {kEdge, 0});
            button.GetComponent<Engine::RectTransform>()->anchoredPosition.y = y;
            menu.buttonImages.emplace_back(button.GetComponent<Engine::Image>());
            // The name over a price (while it is not owned) or the equipped mark.
            auto* caption = button.GetComponentInChildren<Engine::Text>(true);
            if (weapon) Localized(*caption, weapon->weaponName.c_str());
            names.captions.emplace_back(caption);
            auto& captionRect = *caption->GetComponent<Engine::RectTransform>();
            captionRect.anchorMin = {0, 0.5f};
            captionRect.sizeDelta = {-2 * kCaptionMargin.x, -kCaptionMargin.y};
            auto& price = Panel(world, "Price", &button.gameObject(), {}, {260, 30});
            auto& priceRect = *price.GetComponent<Engine::RectTransform>();
            priceRect.anchorMin = priceRect.anchorMax = {0.5f, 0.25f};
            Picture(world, "Coin", price, coin, {-50, 0}, {26, 26}).raycastTarget = false;
            auto& amount =
                Label(world, "Text", price, weapon ? std::to_string(weapon->price) : "", {45, 0}, 24);
            amount.GetComponent<Engine::RectTransform>()->sizeDelta = {150, 30};
            amount.alignment = Engine::TextAlignment::Left;
            amount.color = kCaptionColor;
            auto& equipped =
                Localized(Label(world, "Equipped", button.gameObject(), "EQUIPPED", {}, 22), "EQUIPPED");
            auto& equippedRect = *equipped.GetComponent<Engine::RectTransform>();
            equippedRect.anchorMin = equippedRect.anchorMax = {0.5f, 0.25f};
            equippedRect.sizeDelta = {260, 30};
            // Legible on the plain button and on the red of the weapon on display alike.
            equipped.outlineColor = kEquippedOutline;
            display.entries.push_back({&price, &equipped.gameObject()});
            if (!weapon) button.gameObject().SetActive(false);
        }
    }
    auto& details = Panel(world, "Details", &shop, {kDetailsOffset, 0}, {500, 720});
    menu.weaponName = &Label(world, "WeaponName", shop, "", {kDetailsOffset, 240}, 40);
    menu.weaponName->GetComponent<Engine::RectTransform>()->sizeDelta = {480, 56};
    auto& image = Picture(world, "WeaponImage", shop, nullptr, {kDetailsOffset, 120}, {360, 150});
    image.preserveAspect = true;
    menu.displayImage = &image;
    // Stats: a name, a bar against the catalogue's best, the figure.
    for (std::size_t i = 0; i < ShopDisplay::kStats; ++i) {
        const float y = 10.0f - 40.0f * static_cast<float>(i);
        auto& row = Panel(world, ShopDisplay::kStatNames[i], &details, {0, y}, {480, 34});
        auto& name = Localized(Label(world, "Name", row, ShopDisplay::kStatNames[i], {-140, 0}, 22),
                               ShopDisplay::kStatNames[i]);
        name.GetComponent<Engine::RectTransform>()->sizeDelta = {200, 34};
        name.alignment = Engine::TextAlignment::Left;
        auto& track = Picture(world, "Bar", row, nullptr, {60, 0}, {180, 14});
        track.color = kBarTrackColor;
        track.raycastTarget = false;
        auto& fill = Picture(world, "Fill", track.gameObject(), nullptr, {}, {180, 14});
        fill.color = kBarFillColor;
        fill.raycastTarget = false;
        auto& value = Label(world, "Value", row, "", {200, 0}, 22);
        value.GetComponent<Engine::RectTransform>()->sizeDelta = {80, 34};
        value.alignment = Engine::TextAlignment::Right;
        display.stats[i] = {&fill, &value};
    }
    auto& price = Panel(world, "Price", &shop, {kDetailsOffset, -170}, {200, 60});
    Picture(world, "Coin", price, coin, {-70, 0}, {40, 40}).raycastTarget = false;
    auto& priceText = Label(world, "Text", price, "", {25, 0}, 36);
    priceText.GetComponent<Engine::RectTransform>()->sizeDelta = {140, 60};
    priceText.alignment = Engine::TextAlignment::Left;
    menu.weaponPrice = &price;
    menu.buyButton =
        &Localized(MakeButton(world, "Buy", shop, "BUY", On(menu, &MainMenuNew::BuyWeaponBtn_OnClick),
                              {kDetailsOffset, -260}),
                   "BUY");
    menu.equipBtn = &Localized(MakeButton(world, "Equip", shop, "EQUIP", On(menu, &MainMenuNew::equipWeapon),
                                          {kDetailsOffset, -260}),
                               "EQUIP");
    display.equipCaption = menu.equipBtn->GetComponentInChildren<Engine::Text>(true);
    menu.equipImg = SpriteAt("UI/Equip");
    menu.equipedImg = SpriteAt("UI/Equipped");
    shop.SetActive(false);
}

// A sound switch is its speaker picture, with its ON/OFF word beside it on the panel.
Engine::Button& SoundSwitch(World& world, const char* name, GameObject& panel, float y,
                            std::function<void()> onClick = {}) {
    auto& button =
        MakeButton(world, name, panel, MusicController::OnText, std::move(onClick), {60, y}, {80, 80});
    auto* caption = button.GetComponentInChildren<Engine::Text>(true);
    caption->color = Engine::Color{};
    auto* rect = caption->GetComponent<Engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {110, 0};
    rect->sizeDelta = {120, 80};
    return button;
}

void BuildSettings(World& world, GameObject& root, MainMenuNew& menu) {
    // Modal, as the other pop-ups: the main panel's buttons stay dimmed behind it.
    auto& panel = Panel(world, "SettingsPanel", &root);
    ModalCover(panel);
    Frame(world, panel, {600, 440});
    menu.settingsPanel = &panel;
    Localized(Label(world, "MusicLabel", panel, "MUSIC", {-150, 130}), "MUSIC")
        .GetComponent<Engine::RectTransform>()
        ->sizeDelta = {240, 60};
    auto& musicButton = SoundSwitch(world, "Music", panel, 130, [] {
        SoundController::PlayClick();
        if (auto* music = MusicController::Music.Get()) music->changeState();
    });
    Localized(Label(world, "SoundLabel", panel, "SOUND", {-150, 40}), "SOUND")
        .GetComponent<Engine::RectTransform>()
        ->sizeDelta = {240, 60};
    auto& soundButton = SoundSwitch(world, "Sound", panel, 40);
    auto& toggle = soundButton.gameObject().AddComponent<ToggleVolume>();
    toggle.SoundTxt = soundButton.GetComponentInChildren<Engine::Text>(true);
    toggle.SoundImg = soundButton.GetComponent<Engine::Image>();
    toggle.volumeOn = SpriteAt("UI/VolumeOn");
    toggle.volumeOff = SpriteAt("UI/VolumeOff");
    const Ref<ToggleVolume> toggleRef(&toggle);
    soundButton.onClick.AddListener(Engine::ClickEvent::Listener([toggleRef] {
        SoundController::PlayClick();
        if (auto* t = toggleRef.Get()) t->toggleVolume();
    }));
    Localized(Label(world, "LanguageLabel", panel, "LANGUAGE", {-150, -50}), "LANGUAGE")
        .GetComponent<Engine::RectTransform>()
        ->sizeDelta = {240, 60};
    Localized(
        MakeButton(world, "Language", panel, "ENGLISH", On(menu, &MainMenuNew::switchLanguage), {130, -50}),
        "LANGUAGE_NAME");
    Localized(MakeButton(world, "Close", panel, "CLOSE",
                         With(menu, [](MainMenuNew& m) { m.settingsBtn(false); }), {0, -160}),
              "CLOSE");

    // This scene's own pair of players; on a later visit they hand the music button to the live
    // player and remove themselves.
    AudioPlayers players = AddAudioPlayers(world);
    players.music->musicTxt = musicButton.GetComponentInChildren<Engine::Text>(true);
    players.music->MusicImg = musicButton.GetComponent<Engine::Image>();
}

// The panel fades in while `content` grows, and fades out; the menu initialises it at its start.
MenuPopup& AddPopup(GameObject& panel, GameObject& content) {
    auto& popup = panel.AddComponent<MenuPopup>();
    popup.animDuration = MenuPopup::AnimDuration;
    popup.animCurve = MenuPopup::GrowCurve();
    popup.animContainer = content.GetComponent<Engine::RectTransform>();
    return popup;
}

void BuildPopups(World& world, GameObject& root, MainMenuNew& menu) {
    auto& exit = Panel(world, "ExitPopup", &root);
    ModalCover(exit);
    auto& window = Panel(world, "Window", &exit, {}, {600, 300});
    Backdrop(window);
    window.AddComponent<Engine::Animator>();
    Localized(Label(world, "Question", window, "Do you really want to quit?", {0, 60}), "QUIT_QUESTION")
        .GetComponent<Engine::RectTransform>()
        ->sizeDelta = {560, 60};
    Localized(
        MakeButton(world, "Yes", window, "YES", On(menu, &MainMenuNew::YesButton), {-120, -80}, {200, 80}),
        "YES");
    Localized(MakeButton(world, "No", window, "NO", On(menu, &MainMenuNew::NoButton), {120, -80}, {200, 80}),
              "NO");
    AddPopup(exit, window);
    exit.SetActive(false);
    menu.exitPopup = &exit;

    // The message's texts and button sit on the cover itself (scripts and tests name them
    // Message/OK and so on), over a window-sized backdrop; the whole message grows in.
    auto& message = Panel(world, "Message", &root);
    ModalCover(message);
    Frame(world, message, {700, 360}, "Backdrop");
    menu.msgHeading = &Label(world, "Heading", message, "", {0, 110}, 44);
    menu.msgHeading->GetComponent<Engine::RectTransform>()->sizeDelta = {640, 60};
    menu.msgDescription = &Label(world, "Description", message, "", {0, 10});
    menu.msgDescription->GetComponent<Engine::RectTransform>()->sizeDelta = {640, 140};
    Localized(MakeButton(world, "OK", message, "OK", On(menu, &MainMenuNew::OKButton), {0, -120}, {200, 80}),
              "OK");
    AddPopup(message, message);
    message.SetActive(false);
    menu.msgPopup = &message;
}

} // namespace

void BuildMenuScene(World& world) {
    // The background fills the whole screen, cut-outs included; the menu's controls keep clear of them.
    auto& background = Stretch(Panel(world, "MenuBackground", nullptr));
    background.AddComponent<Engine::Canvas>().sortingOrder = -1;
    background.AddComponent<Engine::Image>().sprite = SpriteAt("UI/MenuBackground");
    auto& root = Panel(world, "Menu", nullptr, {}, {1280, 720});
    root.AddComponent<Engine::Canvas>();
    // The menu keeps clear of notches and rounded corners; its screens stay centred in what is left.
    root.AddComponent<Orsel::SafeArea>();
    auto& menu = root.AddComponent<MainMenuNew>();

    // The cash at the top right corner, as the buttons sit in theirs, its coin before it.
    auto& coin = Picture(world, "CashCoin", root, SpriteAt(kCoinSprite), {}, {48, 48});
    coin.raycastTarget = false;
    Pin(coin.gameObject(), {1, 1}, {kEdge + 150, kEdge + 8});
    menu.cashtext = &Label(world, "Cash", root, "0", {}, 40);
    menu.cashtext->alignment = Engine::TextAlignment::Right;
    menu.cashtext->GetComponent<Engine::RectTransform>()->sizeDelta = {140, 64};
    Pin(menu.cashtext->gameObject(), {1, 1}, {kEdge, kEdge});
    coin.gameObject().AddComponent<LeadingIcon>().label = menu.cashtext;
    BuildMainPanel(world, root, menu);
    BuildLevelCanvas(world, root, menu);
    BuildShop(world, root, menu);
    auto& back = Localized(
        MakeButton(world, "Back", root, "BACK", On(menu, &MainMenuNew::backToMainPanel), {}, {150, 64}),
        "BACK");
    Pin(back.gameObject(), {0, 1}, {kEdge, kEdge});
    back.gameObject().SetActive(false);
    menu.backButton = &back;
    auto& start = Localized(
        MakeButton(world, "Start", root, "START", On(menu, &MainMenuNew::startGame), {0, -300}), "START");
    start.gameObject().SetActive(false);
    menu.playScene = &start;
    BuildSettings(world, root, menu);
    BuildPopups(world, root, menu);

    // Development builds open every level, so that any level can be reached without playing.
    world.CreateObject("DebugTools").AddComponent<CodigoDebug>().unlockLevel = LevelSelection::LevelCount;
}

void RegisterMenuTemplates() {
    World::RegisterTemplate(kSelectedLevelArrowTemplate, [](World& world, GameObject* parent) -> GameObject& {
        auto& arrow = Panel(world, "SelectedLevelArrow", parent, {0, 0}, {60, 60});
        arrow.AddComponent<Engine::Image>().sprite = SpriteAt("UI/Arrow");
        return arrow;
    });
    World::RegisterTemplate(kRateDialogTemplate, [](World& world, GameObject* parent) -> GameObject& {
        auto& root = Panel(world, "RateDialog", parent);
        root.AddComponent<Engine::Canvas>().sortingOrder = 10;
        ModalCover(root);
        auto& window = Panel(world, "Window", &root, {}, {700, 420});
        Backdrop(window);
        // The heading keeps clear of the close control in the corner.
        Localized(Label(world, "Heading", window, "ENJOYING THE GAME?", {0, 140}, 44), "RATE_HEADING")
            .GetComponent<Engine::RectTransform>()
            ->sizeDelta = {520, 60};
        Localized(Label(world, "Description", window, "Please take a moment to rate it", {0, 50}),
                  "RATE_DESCRIPTION")
            .GetComponent<Engine::RectTransform>()
            ->sizeDelta = {660, 60};
        auto& rate = Localized(MakeButton(world, "Rate", window, "RATE", {}, {0, -60}), "RATE");
        rate.gameObject().tag = "RATE";
        auto& later = Localized(MakeButton(world, "Later", window, "LATER", {}, {0, -160}), "LATER");
        OneCaptionSize(window, {&rate, &later});
        MakeButton(world, "Close", window, "X", {}, {306, 166}, {60, 60});
        // The rate prompt shows and hides it; it is gone once it has faded out.
        AddPopup(root, window).destroyWhenHidden = true;
        return root;
    });
}

void RegisterMenuAndLevels(World& world) {
    RegisterMenuTemplates();
    world.RegisterScene(kMenuSceneIndex, kMenuSceneName, BuildMenuScene);
    RegisterLevelScenes(world);
}
