// Every screen at the device shapes the game runs on: tablets (4:3), the reference (16:9) and wide
// phones (21:9), in every language of the table. Texts fit their rectangles without a split word,
// and the level's controls sit in their corners of the safe area.
#include "engine/render/FirstPersonRenderer.h"
#include "engine/render/PictureCache.h"
#include "engine/render/TextFitter.h"
#include "engine/render/TextRasterizer.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "framework/services/LocalizationManager.h"
#include "game/WeaponsInfo.h"
#include "game/level/GameController.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenuNew.h"
#include "game/menu/ShopDisplay.h"
#include "game/scenes/MenuScene.h"
#include "tests/game/MenuFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>

namespace {

struct Shape {
    const char* name;
    int pixelWidth, pixelHeight;
};
constexpr Shape kShapes[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"21:9", 2520, 1080}};
constexpr const char* kLanguages[] = {"base", "Spanish"};

std::string Tr(const std::string& key) { return Orsel::LocalizationManager::GetLocalizedValueOr(key, key); }

class ScreenLayoutTest : public MenuFixture {
protected:
    void TearDown() override { Engine::Screen::ClearSafeArea(); }

    void UseShape(const Shape& shape) {
        const auto fit = Engine::UiRenderer::Fit(shape.pixelWidth, shape.pixelHeight);
        Engine::Screen::SetSize(fit.width, fit.height, shape.pixelWidth, shape.pixelHeight);
        scale = fit.scale;
    }
    // The table in `language`, loaded before the menu so that its labels start translated.
    void LoadIn(const std::string& language) {
        auto& world = fx.world();
        auto& texts = world.CreateObject("Localization");
        world.DontDestroyOnLoad(texts);
        texts.AddComponent<Orsel::LocalizationManager>().LoadLocalizedText("Localization", language);
        fx.Frames(1);
        ASSERT_TRUE(Orsel::LocalizationManager::instance()->IsReady());
        LoadMenu();
    }

    // Fails, naming the label, when `text` would overflow its rectangle, split a word, or leave
    // the screen; a caption must also keep inside its button, on one line.
    void ExpectFits(const Engine::GameObject& object, const std::string& text, const std::string& where) {
        const auto* label = object.GetComponent<Engine::Text>();
        ASSERT_NE(label, nullptr) << object.Path();
        const Engine::Rect r = label->GetComponent<Engine::RectTransform>()->ScreenRect();
        const auto& layout =
            Engine::TextFitter::Layout(text, label->font, label->fontSize, label->minFontSize, label->bestFit,
                                       r.width, r.height, label->wrap);
        std::ostringstream what;
        what << object.Path() << " \"" << text << "\" " << where << ": size " << layout.size << ", "
             << layout.width << " x " << layout.height << " in " << r.width << " x " << r.height;
        EXPECT_FALSE(layout.wordSplit) << "split word: " << what.str();
        EXPECT_TRUE(layout.fits) << "overflow: " << what.str();
        const float w = static_cast<float>(Engine::Screen::width()),
                    h = static_cast<float>(Engine::Screen::height());
        // The strip of levels scrolls: its tiles lie beyond the screen by design.
        if (object.Path().find("/Strip/") == std::string::npos) {
            const float textLeft = r.x + (r.width - std::min(layout.width, r.width)) *
                                             (label->alignment == Engine::TextAlignment::Left    ? 0
                                              : label->alignment == Engine::TextAlignment::Right ? 1
                                                                                                 : 0.5f);
            EXPECT_GE(textLeft, -0.5f) << "off the screen: " << what.str();
            EXPECT_LE(textLeft + layout.width, w + 0.5f) << "off the screen: " << what.str();
            EXPECT_GE(r.y + (r.height - layout.height) / 2, -0.5f) << "off the screen: " << what.str();
            EXPECT_LE(r.y + (r.height + layout.height) / 2, h + 0.5f) << "off the screen: " << what.str();
        }
        // A text keeps clear of the buttons beside it in its window (a heading of the close
        // control in the corner, say): 8 units between its glyphs and their rectangles.
        const float inkLeft = r.x + (r.width - std::min(layout.width, r.width)) *
                                        (label->alignment == Engine::TextAlignment::Left    ? 0
                                         : label->alignment == Engine::TextAlignment::Right ? 1
                                                                                            : 0.5f);
        const Engine::Rect ink{inkLeft, r.y + (r.height - layout.height) / 2, std::min(layout.width, r.width),
                               layout.height};
        if (const auto* window = object.Parent(); window && !object.GetComponent<Engine::Button>())
            for (const auto* sibling : window->Children()) {
                if (sibling == &object || !sibling->GetComponent<Engine::Button>()) continue;
                const Engine::Rect b = sibling->GetComponent<Engine::RectTransform>()->ScreenRect();
                constexpr float kClear = 8;
                const bool apart = ink.x + ink.width + kClear <= b.x || b.x + b.width + kClear <= ink.x ||
                                   ink.y + ink.height + kClear <= b.y || b.y + b.height + kClear <= ink.y;
                EXPECT_TRUE(apart) << "against " << sibling->Path() << ": " << what.str();
            }
        // A caption on its button (not one beside it, as the sound switches' words are).
        const auto* parent = object.Parent();
        const Engine::Rect b = parent && parent->GetComponent<Engine::Button>()
                                   ? parent->GetComponent<Engine::RectTransform>()->ScreenRect()
                                   : Engine::Rect{};
        if (b.Contains(r.Center())) {
            EXPECT_EQ(layout.lines.find('\n'), std::string::npos) << "caption on two lines: " << what.str();
            EXPECT_GE(r.x - b.x, 8) << "on the button's border: " << what.str();
            EXPECT_GE(b.x + b.width - (r.x + r.width), 8) << "on the button's border: " << what.str();
        }
    }
    // Every label as it is, then the texts that code writes into some of them.
    void ExpectEveryLabelFits(const std::map<std::string, std::vector<std::string>>& runtimeTexts,
                              const std::string& where) {
        for (auto* root : fx.world().RootObjects()) {
            std::vector<Engine::Text*> labels;
            root->GetComponentsInChildren<Engine::Text>(labels, true);
            for (const auto* label : labels)
                if (!label->text.empty()) ExpectFits(label->gameObject(), label->text, where);
        }
        for (const auto& [path, texts] : runtimeTexts)
            for (const auto& text : texts)
                ExpectFits(Object(path), text, where);
    }

    float scale = 1;
};

class ScreenTextFit : public ScreenLayoutTest,
                      public ::testing::WithParamInterface<std::tuple<Shape, const char*>> {};

TEST_P(ScreenTextFit, EveryLabelOfEveryScreenFits) {
    if (!Engine::TextRasterizer::Available()) GTEST_SKIP() << "no DejaVu font installed";
    const auto& [shape, language] = GetParam();
    const std::string where = std::string("at ") + shape.name + " in " + language;
    UseShape(shape);
    LoadIn(language);
    fx.world().Instantiate(kRateDialogTemplate);
    std::vector<std::string> weaponNames;
    if (const WeaponsInfo* catalogue = WeaponsInfo::Load())
        for (const Weapon* weapon : catalogue->weapons)
            if (weapon) weaponNames.push_back(Tr(weapon->weaponName));
    ExpectEveryLabelFits(
        {
            {"Menu/Cash", {"0", "999999"}},
            {"Menu/Message/Heading",
             {Tr(MainMenuNew::InfoHeading), Tr(MainMenuNew::LockedHeading), Tr(MainMenuNew::RewardHeading)}},
            {"Menu/Message/Description",
             {Tr(MainMenuNew::NeedMoreCash), Tr(MainMenuNew::LockedDescription),
              Tr(MainMenuNew::RewardDescription)}},
            {"Menu/Shop/WeaponName", weaponNames},
            {"Menu/Shop/Price/Text", {"99999"}},
            {"Menu/Shop/Equip/Text", {Tr(ShopDisplay::EquipText), Tr(ShopDisplay::EquippedText)}},
            {"Menu/Shop/Details/DAMAGE/Value", {"100", "11.0"}},
            {"Menu/SettingsPanel/Music/Text", {Tr("ON"), Tr("OFF")}},
            {"Menu/SettingsPanel/Sound/Text", {Tr("ON"), Tr("OFF")}},
        },
        where + ", menu");

    fx.world().LoadSceneNow(2);
    fx.Frames(1);
    ExpectEveryLabelFits(
        {
            {"UI/HUD/Health", {"100"}},
            {"UI/HUD/Ammo", {"100 \\ 300"}},
            {"UI/HUD/Kills", {"20 \\ 20"}},
            {"UI/GameOver/Reason", {Tr("YOU ARE DEAD"), Tr("OUT OF AMMO")}},
            {"UI/GameWin/WinCash", {Tr(GameController::CashRewardText) + "\t\t\t" + "1000"}},
            {"UI/GameWin/TotalCash", {"999999"}},
            {"UI/Message/Heading", {Tr("TARGET!")}},
            {"UI/Message/Description", {Tr("Find and Eliminate all the Enemies")}},
        },
        where + ", level");
}

INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, ScreenTextFit,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::ValuesIn(kLanguages)),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             for (char& c : name)
                                 if (c == ':') c = 'x';
                             return "Shape" + name + "_" + std::get<1>(info.param);
                         });

// The win panel reads as a table: the reward's words and the total's label start at one column,
// set from the left, and the two figures end at another, set from the right.
TEST_F(ScreenLayoutTest, TheWinPanelsRowsShareTheirColumns) {
    LoadMenu();
    fx.world().LoadSceneNow(2);
    fx.Frames(1);
    auto rectOf = [&](const char* path) {
        return Object(path).GetComponent<Engine::RectTransform>()->ScreenRect();
    };
    const auto reward = rectOf("UI/GameWin/WinCash"), label = rectOf("UI/GameWin/TotalLabel"),
               total = rectOf("UI/GameWin/TotalCash");
    EXPECT_FLOAT_EQ(reward.x, label.x);
    EXPECT_FLOAT_EQ(reward.x + reward.width, total.x + total.width);
    EXPECT_EQ(Object("UI/GameWin/TotalLabel").GetComponent<Engine::Text>()->alignment,
              Engine::TextAlignment::Left);
    EXPECT_EQ(Object("UI/GameWin/TotalCash").GetComponent<Engine::Text>()->alignment,
              Engine::TextAlignment::Right);
}

// The level strip reads as one row: its tiles stand at even steps.
TEST_F(ScreenLayoutTest, TheLevelTilesStandEvenlyAlongTheStrip) {
    LoadMenu();
    std::vector<float> centres;
    for (int n = 1; n <= LevelSelection::LevelCount; ++n)
        centres.push_back(Object("Menu/Levels/Strip/Content/Level" + std::to_string(n))
                              .GetComponent<Engine::RectTransform>()
                              ->ScreenRect()
                              .Center()
                              .x);
    const float step = centres[1] - centres[0];
    EXPECT_GT(step, 200) << "tiles 180 wide keep a gap";
    for (std::size_t i = 2; i < centres.size(); ++i)
        EXPECT_NEAR(centres[i] - centres[i - 1], step, 0.5f) << "after level " << i;
}

// The cash ends at the top right corner, as the corner buttons sit in theirs, and its coin stays
// just before its first digit, however many digits it has.
TEST_F(ScreenLayoutTest, TheCashEndsAtTheCornerWithItsCoinBeforeIt) {
    if (!Engine::TextRasterizer::Available()) GTEST_SKIP() << "no DejaVu font installed";
    LoadMenu();
    auto& cash = *Object("Menu/Cash").GetComponent<Engine::Text>();
    for (const char* figure : {"0", "999999"}) {
        cash.text = figure;
        fx.Frames(1);
        const auto box = cash.GetComponent<Engine::RectTransform>()->ScreenRect();
        const auto coin = Object("Menu/CashCoin").GetComponent<Engine::RectTransform>()->ScreenRect();
        const auto& layout = Engine::TextFitter::Layout(cash.text, cash.font, cash.fontSize, cash.minFontSize,
                                                        cash.bestFit, box.width, box.height, cash.wrap);
        EXPECT_EQ(cash.alignment, Engine::TextAlignment::Right);
        EXPECT_LE(static_cast<float>(Engine::Screen::width()) - (box.x + box.width), 24) << figure;
        const float textLeft = box.x + box.width - layout.width;
        EXPECT_GT(textLeft - (coin.x + coin.width), 0) << figure << ": the coin covers the figure";
        EXPECT_LT(textLeft - (coin.x + coin.width), 16) << figure << ": the coin is away from the figure";
    }
}

// A row of buttons shows its captions at one size, in Spanish too, where "DINERO GRATIS" and
// "FUSIL DE PRECISIÓN" have to shrink to fit their buttons: the menu's bottom row, the shop's list.
TEST_F(ScreenLayoutTest, ARowsCaptionsShareOneSize) {
    if (!Engine::TextRasterizer::Available()) GTEST_SKIP() << "no DejaVu font installed";
    LoadIn("Spanish");
    fx.world().Instantiate(kRateDialogTemplate);
    Tap("Menu/MainPanel/Weapons");
    fx.Frames(1);
    auto expectOneSize = [&](const std::vector<std::string>& row) {
        std::set<int> sizes;
        for (const std::string& button : row) {
            const auto& label = *Object(button + "/Text").GetComponent<Engine::Text>();
            const Engine::Rect r = label.GetComponent<Engine::RectTransform>()->ScreenRect();
            const auto& layout =
                Engine::TextFitter::Layout(label.text, label.font, label.fontSize, label.minFontSize,
                                           label.bestFit, r.width, r.height, label.wrap);
            EXPECT_TRUE(layout.fits) << button;
            sizes.insert(layout.size);
        }
        EXPECT_EQ(sizes.size(), 1u) << row.front() << "'s row";
    };
    expectOneSize({"Menu/MainPanel/Rate", "Menu/MainPanel/FreeCash", "Menu/MainPanel/Quit"});
    expectOneSize({"Menu/Shop/Weapon0", "Menu/Shop/Weapon1", "Menu/Shop/Weapon2", "Menu/Shop/Weapon3",
                   "Menu/Shop/Weapon4", "Menu/Shop/Weapon5"});
    expectOneSize({"RateDialog/Window/Rate", "RateDialog/Window/Later"});
    EXPECT_EQ(TextAt("Menu/MainPanel/FreeCash/Text"), "DINERO GRATIS");
    // A level's panels, each shown in turn.
    fx.world().LoadSceneNow(2);
    fx.Frames(1);
    const std::vector<std::pair<std::string, std::vector<std::string>>> panels = {
        {"UI/Message", {"UI/Message/OK", "UI/Message/Weapons"}},
        {"UI/GameOver", {"UI/GameOver/Restart", "UI/GameOver/Menu"}},
        {"UI/GameWin", {"UI/GameWin/Next", "UI/GameWin/Restart", "UI/GameWin/Menu"}},
        {"UI/PausePanel", {"UI/PausePanel/Resume", "UI/PausePanel/Restart", "UI/PausePanel/Menu"}},
        {"UI/PausePanel", {"UI/PausePanel/Store", "UI/PausePanel/Quit"}}};
    for (const auto& [panel, row] : panels) {
        Object(panel).SetActive(true);
        fx.Frames(1);
        expectOneSize(row);
    }
}

// The level's controls at their corners of the safe area: the stick bottom left, the pad bottom
// right, the radar top right, the pause button at the top's middle, on every shape, with and
// without a cut-out.
struct Cut {
    float left, bottom, right, top; // pixels
};
class ControlCorners : public ScreenLayoutTest, public ::testing::WithParamInterface<std::tuple<Shape, Cut>> {
protected:
    // Level 1 at `shape`, with the safe area cut by `cut`, after its first frame.
    void LoadLevel(const Shape& shape, const Cut& cut) {
        UseShape(shape);
        const float pw = static_cast<float>(shape.pixelWidth), ph = static_cast<float>(shape.pixelHeight);
        Engine::Screen::SetSafeArea(
            {cut.left, cut.bottom, pw - cut.left - cut.right, ph - cut.bottom - cut.top});
        LoadMenu();
        fx.world().LoadSceneNow(2);
        fx.Frames(1);
    }
};

TEST_P(ControlCorners, TheLevelControlsSitInTheCornersOfTheSafeArea) {
    constexpr float kMost = 24;
    const auto& [shape, cut] = GetParam();
    LoadLevel(shape, cut);
    const float pw = static_cast<float>(shape.pixelWidth), ph = static_cast<float>(shape.pixelHeight);
    // The safe area in canvas units (no bars at these shapes).
    const Engine::Rect safe{cut.left / scale, cut.bottom / scale, (pw - cut.left - cut.right) / scale,
                            (ph - cut.bottom - cut.top) / scale};
    auto rectOf = [&](const char* path) {
        return Object(path).GetComponent<Engine::RectTransform>()->ScreenRect();
    };
    auto expectNear = [&](float gap, const char* what) {
        EXPECT_GE(gap, -0.5f) << what << " leaves the safe area";
        EXPECT_LE(gap, kMost) << what << " is not at its edge";
    };
    const auto stick = rectOf("UI/HUD/Joystick");
    expectNear(stick.x - safe.x, "the stick's left");
    expectNear(stick.y - safe.y, "the stick's bottom");
    const auto pad = rectOf("UI/HUD/Buttons");
    expectNear(safe.x + safe.width - (pad.x + pad.width), "the pad's right");
    expectNear(pad.y - safe.y, "the pad's bottom");
    const auto radar = rectOf("UI/HUD/Radar");
    expectNear(safe.x + safe.width - (radar.x + radar.width), "the radar's right");
    expectNear(safe.y + safe.height - (radar.y + radar.height), "the radar's top");
    const auto pause = rectOf("UI/HUD/Pause");
    expectNear(safe.y + safe.height - (pause.y + pause.height), "the pause button's top");
    EXPECT_NEAR(pause.Center().x, safe.Center().x, 0.5f) << "the pause button is not centred";
}

// The pad's buttons leave every weapon in hand in sight: no opaque pixel of a weapon at rest, nor
// of one swaying a little, lies under a button's disc.
TEST_P(ControlCorners, ThePadLeavesTheWeaponInHandInSight) {
    const auto& [shape, cut] = GetParam();
    LoadLevel(shape, cut);
    const float pw = static_cast<float>(shape.pixelWidth), ph = static_cast<float>(shape.pixelHeight);
    const auto fit = Engine::UiRenderer::Fit(shape.pixelWidth, shape.pixelHeight);
    const float sway = ph * 0.02f; // pixels of walking sway and recoil, beside the disc
    for (const char* weapon : {"Pistol", "Shotgun", "SMG", "AssaultRifle", "SniperRifle", "MachineGun"}) {
        const Engine::Bitmap* picture =
            Engine::PictureCache::Load(std::string("Level/Hands/") + weapon + ".png");
        ASSERT_NE(picture, nullptr) << weapon;
        const Engine::Rect area = Engine::FirstPersonRenderer::HeldWeaponArea(pw, ph, *picture);
        std::vector<Engine::Image*> buttons;
        Object("UI/HUD/Buttons").GetComponentsInChildren<Engine::Image>(buttons, true);
        ASSERT_EQ(buttons.size(), 4u);
        for (const auto* button : buttons) {
            const Engine::Rect r = button->GetComponent<Engine::RectTransform>()->ScreenRect();
            // The disc in pixels, rows from the top as the weapon is drawn.
            const float cx = r.Center().x * fit.scale + fit.left;
            const float cy = ph - (r.Center().y * fit.scale + fit.bottom);
            const float radius = r.width / 2 * fit.scale + sway;
            int covered = 0;
            for (float y = cy - radius; y <= cy + radius; y += 1)
                for (float x = cx - radius; x <= cx + radius; x += 1) {
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > radius * radius) continue;
                    const int u =
                        static_cast<int>((x - area.x) / area.width * static_cast<float>(picture->width));
                    const int v =
                        static_cast<int>((y - area.y) / area.height * static_cast<float>(picture->height));
                    if (x < area.x || y < area.y || u >= picture->width || v >= picture->height) continue;
                    if ((picture->At(u, v) >> 24) >= 128) ++covered;
                }
            EXPECT_EQ(covered, 0) << button->gameObject().Path() << " covers the " << weapon;
        }
    }
}

// Every button of the menu and of a level, on every screen of theirs, lies inside the safe area,
// so that a cut-out never covers one (the level strip's tiles scroll, so only their strip counts).
TEST_P(ControlCorners, EveryButtonLiesInsideTheSafeArea) {
    const auto& [shape, cut] = GetParam();
    UseShape(shape);
    const float pw = static_cast<float>(shape.pixelWidth), ph = static_cast<float>(shape.pixelHeight);
    Engine::Screen::SetSafeArea({cut.left, cut.bottom, pw - cut.left - cut.right, ph - cut.bottom - cut.top});
    const Engine::Rect safe{cut.left / scale, cut.bottom / scale, (pw - cut.left - cut.right) / scale,
                            (ph - cut.bottom - cut.top) / scale};
    auto expectInside = [&](const char* scene) {
        for (auto* root : fx.world().RootObjects()) {
            std::vector<Engine::Button*> buttons;
            root->GetComponentsInChildren<Engine::Button>(buttons, true);
            for (const auto* button : buttons) {
                const std::string path = button->gameObject().Path();
                if (path.find("/Strip/Content/") != std::string::npos) continue;
                const Engine::Rect r = button->GetComponent<Engine::RectTransform>()->ScreenRect();
                EXPECT_GE(r.x, safe.x - 0.5f) << scene << ": " << path;
                EXPECT_GE(r.y, safe.y - 0.5f) << scene << ": " << path;
                EXPECT_LE(r.x + r.width, safe.x + safe.width + 0.5f) << scene << ": " << path;
                EXPECT_LE(r.y + r.height, safe.y + safe.height + 0.5f) << scene << ": " << path;
            }
        }
    };
    LoadMenu();
    fx.world().Instantiate(kRateDialogTemplate);
    expectInside("menu");
    fx.world().LoadSceneNow(2);
    fx.Frames(1);
    expectInside("level");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ControlCorners,
                         ::testing::Combine(::testing::ValuesIn(kShapes),
                                            ::testing::Values(Cut{0, 0, 0, 0}, Cut{132, 40, 90, 0})),
                         [](const auto& info) {
                             std::string name = std::get<0>(info.param).name;
                             for (char& c : name)
                                 if (c == ':') c = 'x';
                             return "Shape" + name +
                                    (std::get<1>(info.param).left > 0 ? "_CutOut" : "_Whole");
                         });

} // namespace
