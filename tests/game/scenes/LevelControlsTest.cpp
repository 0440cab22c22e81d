#include "game/scenes/LevelControls.h"

#include "game/minimap/MapCanvasController.h"
#include "game/minimap/MapMarker.h"
#include "game/scenes/UiBuilder.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using Engine::GameObject;
using Engine::LogLevel;

namespace {

TEST(LevelControls, TheBuiltRadarShowsEveryEnemyAroundThePlayer) {
    TestSupport::WorldFixture fx;
    fx.world().RegisterScene(2, "Level1", [](Engine::World& world) {
        auto& hud = UiBuilder::Panel(world, "HUD", nullptr, {}, {1280, 720});
        auto& radar = BuildRadar(world, hud, nullptr);
        auto& player = world.CreateObject("Player");
        radar.playerTransform = &player; // set after the radar: still before its creation step
        for (float z : {4.0f, 40.0f, 400.0f}) {
            auto& enemy = world.CreateObject("Enemy");
            enemy.transform.localPosition = {0, 0, z};
            AddRadarMarker(enemy);
        }
    });
    fx.world().LoadSceneNow(2);
    fx.Frames(1);
    EXPECT_TRUE(fx.log->Texts(LogLevel::Error).empty()) << fx.log->Texts(LogLevel::Error).front();
    ASSERT_EQ(MapCanvasController::Instance(),
              fx.world().FindObject("HUD/Radar")->GetComponent<MapCanvasController>());
    const auto markers = fx.world().FindObjectsOfType<MapMarker>();
    ASSERT_EQ(markers.size(), 3u);
    EXPECT_TRUE(markers[0]->isVisible());
    EXPECT_TRUE(markers[1]->isVisible()); // beyond the range: pinned to the rim, faded
    EXPECT_LT(markers[1]->MarkerImage()->color.a, 1);
    EXPECT_FALSE(markers[2]->isVisible());
    EXPECT_EQ(fx.world().FindObject("HUD/Radar/InnerMap/MarkerGroup")->ChildCount(), 3u);
}

} // namespace
