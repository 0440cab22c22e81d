/*
 * These tests open the level strip from the menu scene and check which level counts as current,
 * which tiles can be pressed and where the strip scrolls to. A level's unlock state comes from a
 * "complete" flag with its number in the key-value store, so a test writes the flags and any
 * layout change first and then opens the strip through the Play button. The results are read from
 * the scene objects and from the static LevelSelection::selectedLvlIdx.
 */
#include "game/menu/LevelSelection.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/game/MenuFixture.h"

namespace {
constexpr float kContentWidth = 6600; // the strip's content in the menu scene

class LevelSelectionTest : public MenuFixture {
protected:
    // The extra frame lets the newly opened panel run an update before a test reads its tiles or
    // scroll position.
    void OpenLevels() {
        LoadMenu();
        Tap("Menu/MainPanel/Play");
        fx.Frames(1);
    }
    // Tile names count from 1 while selectedLvlIdx on opening and levelPositions count from 0, so
    // index 4 belongs to Level5.
    std::string Level(int n) { return "Menu/Levels/Strip/Content/Level" + std::to_string(n); }
    bool Playable(int n) { return Object(Level(n)).GetComponent<Engine::Button>()->IsInteractable(); }
    float ScrollPosition() {
        return Object("Menu/Levels/Strip").GetComponent<Engine::ScrollRect>()->horizontalNormalizedPosition;
    }
};
} // namespace

TEST_F(LevelSelectionTest, AFreshPlayerSeesLevelOneMarkedAndEveryOtherLevelLocked) {
    OpenLevels();
    EXPECT_EQ(LevelSelection::selectedLvlIdx, 0);
    EXPECT_TRUE(Playable(1));
    EXPECT_TRUE(Active(Level(1) + "/Number"));
    EXPECT_FALSE(Active(Level(1) + "/Locked"));
    for (int n = 2; n <= 20; ++n) {
        EXPECT_FALSE(Playable(n)) << n;
        EXPECT_TRUE(Active(Level(n) + "/Locked")) << n;
        EXPECT_FALSE(Active(Level(n) + "/Number")) << n;
    }
    // The scroll position is a fraction: the level's offset in the content over the content width,
    // here 188 / 6600, about 0.028.
    EXPECT_FLOAT_EQ(ScrollPosition(), 188 / kContentWidth);
    // The arrow is looked up as a child of the tile, so finding it under this path already shows
    // which level it marks.
    auto* arrow = fx.world().FindObject(Level(1) + "/SelectedLevelArrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetComponent<Engine::RectTransform>()->anchoredPosition, (Engine::Vector2{0, -100}));
}

// unlocked holds level numbers, index the zero-based place of the highest one: {5} gives 4.
struct CurrentLevelCase {
    std::vector<int> unlocked;
    int index;
};
class CurrentLevel : public LevelSelectionTest, public ::testing::WithParamInterface<CurrentLevelCase> {};

TEST_P(CurrentLevel, TheHighestUnlockedLevelIsCurrentEvenWithGaps) {
    for (int n : GetParam().unlocked)
        Engine::KeyValueStore::SetInt("complete" + std::to_string(n), 1);
    OpenLevels();
    const int index = GetParam().index;
    EXPECT_EQ(LevelSelection::selectedLvlIdx, index);
    EXPECT_FLOAT_EQ(ScrollPosition(),
                    LevelSelection::levelPositions[static_cast<std::size_t>(index)] / kContentWidth);
    EXPECT_NE(fx.world().FindObject(Level(index + 1) + "/SelectedLevelArrow"), nullptr);
    // Level 1 is left out because it is playable without a flag and so need not appear in the
    // unlocked list.
    for (int n = 2; n <= 20; ++n) {
        const bool expected =
            std::find(GetParam().unlocked.begin(), GetParam().unlocked.end(), n) != GetParam().unlocked.end();
        // Gaps stay locked: with only complete5 stored, levels 2 to 4 cannot be played although
        // level 5 can.
        EXPECT_EQ(Playable(n), expected) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(LevelSelection, CurrentLevel,
                         ::testing::Values(CurrentLevelCase{{2, 3, 4, 5, 6, 7}, 6}, CurrentLevelCase{{5}, 4},
                                           CurrentLevelCase{{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
                                                             16, 17, 18, 19, 20},
                                                            19}),
                         [](const ::testing::TestParamInfo<CurrentLevelCase>& info) {
                             return "Current" + std::to_string(info.param.index + 1);
                         });

TEST_F(LevelSelectionTest, ChoosingALevelStoresItsNumberNotItsIndex) {
    Engine::KeyValueStore::SetInt("complete3", 1);
    OpenLevels();
    // The same static is a zero-based index after opening (2 for level 3) and a level number after
    // a tap (3), so its meaning depends on what happened last.
    EXPECT_EQ(LevelSelection::selectedLvlIdx, 2);
    Tap(Level(3));
    EXPECT_EQ(LevelSelection::selectedLvlIdx, 3);
    EXPECT_EQ(Engine::KeyValueStore::GetInt("LastLevel"), 3);
    EXPECT_TRUE(Active("Menu/Start"));
    // The arrow stays where it was placed.
    EXPECT_NE(fx.world().FindObject(Level(3) + "/SelectedLevelArrow"), nullptr);
}

TEST_F(LevelSelectionTest, AStripWithoutWidthStaysWhereItIs) {
    LoadMenu();
    // The width is cleared before Play is tapped, since the scroll fraction is worked out on
    // opening. With nothing to divide by, the strip keeps position 0 and logs a warning.
    Object("Menu/Levels/Strip/Content").GetComponent<Engine::RectTransform>()->sizeDelta.x = 0;
    Tap("Menu/MainPanel/Play");
    fx.Frames(1);
    EXPECT_FLOAT_EQ(ScrollPosition(), 0);
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Warning, "LevelSelection: the level strip has no width"));
}

TEST_F(LevelSelectionTest, AStretchedStripScrollsByItsLaidOutWidth) {
    LoadMenu();
    // Content stretched over the strip (as wide as the screen) and wider by the rest: laid out as
    // wide as before.
    auto* content = Object("Menu/Levels/Strip/Content").GetComponent<Engine::RectTransform>();
    const float strip = Object("Menu/Levels/Strip").GetComponent<Engine::RectTransform>()->ScreenRect().width;
    content->anchorMin.x = 0;
    content->anchorMax.x = 1;
    // With stretched anchors sizeDelta is added to the parent's width: a 1280 wide strip gets 5320
    // here and is laid out 6600 wide. Reading sizeDelta alone as the width would scroll too far.
    content->sizeDelta.x = kContentWidth - strip;
    Tap("Menu/MainPanel/Play");
    fx.Frames(1);
    EXPECT_FLOAT_EQ(ScrollPosition(), 188 / kContentWidth);
}

// On every screen width the canvas takes, from a 4:3 tablet to a 64:27 phone.
class CurrentLevelInView : public LevelSelectionTest,
                           public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(CurrentLevelInView, TheStripShowsTheCurrentLevelWhenItOpens) {
    const auto [level, width] = GetParam();
    Engine::Screen::SetSize(width, 720);
    if (level > 1) Engine::KeyValueStore::SetInt("complete" + std::to_string(level), 1);
    OpenLevels();
    fx.Frames(1); // the scroll view places its content after the frame's updates
    const Engine::Rect view = Object("Menu/Levels/Strip").GetComponent<Engine::RectTransform>()->ScreenRect();
    const Engine::Rect tile = Object(Level(level)).GetComponent<Engine::RectTransform>()->ScreenRect();
    EXPECT_GE(tile.x, view.x) << "level " << level << " at " << width;
    EXPECT_LE(tile.x + tile.width, view.x + view.width) << "level " << level << " at " << width;
}

// Range leaves out its end, so levels 1 to 20 run at three widths, 60 cases. At height 720, 960 is
// 4:3, 1280 is 16:9 and 1707 is about 64:27.
INSTANTIATE_TEST_SUITE_P(EveryLevel, CurrentLevelInView,
                         ::testing::Combine(::testing::Range(1, 21), ::testing::Values(960, 1280, 1707)));
