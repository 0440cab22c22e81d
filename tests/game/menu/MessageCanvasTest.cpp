#include "game/menu/MessageCanvas.h"

#include "engine/core/Application.h"
#include "game/menu/CodigoDebug.h"
#include "tests/game/MenuFixture.h"

namespace {
class MessageCanvasTest : public MenuFixture {
protected:
    void LoadLevel(int n) {
        LoadMenu();
        fx.world().LoadScene(n + 1);
        fx.Frames(1);
    }
};
} // namespace

TEST_F(MessageCanvasTest, TheTargetMessageFreezesTheFirstVisitOnly) {
    LoadLevel(2);
    EXPECT_TRUE(Active("Level/Message"));
    EXPECT_EQ(TextAt("Level/Message/Heading"), "TARGET!");
    EXPECT_EQ(TextAt("Level/Message/Description"), "Find and Eliminate all the Enemies");
    EXPECT_FALSE(Active("Level/HUD"));
    EXPECT_EQ(fx.world().timeScale(), 0);
    EXPECT_EQ(Engine::KeyValueStore::GetInt("shownMsg3"), 1);
    Tap("Level/Message/OK");
    EXPECT_EQ(fx.world().timeScale(), 1);
    EXPECT_TRUE(Active("Level/HUD"));

    fx.world().LoadScene(3);
    fx.Frames(1);
    EXPECT_FALSE(Active("Level/Message"));
    EXPECT_TRUE(Active("Level/HUD"));
    EXPECT_EQ(fx.world().timeScale(), 1);
}

TEST_F(MessageCanvasTest, TheWeaponsControlLeadsToTheShop) {
    LoadLevel(1);
    Tap("Level/Message/Weapons");
    fx.Frames(2);
    EXPECT_EQ(fx.world().ActiveScene().buildIndex, 1);
    EXPECT_TRUE(Active("Menu/Shop"));
    EXPECT_EQ(TextAt("Menu/Shop/WeaponName"), "PISTOL");
    EXPECT_EQ(fx.world().timeScale(), 1);
}

TEST_F(MessageCanvasTest, NextFromALevelOpensTheLevelListAndMenuTheMainPanel) {
    LoadLevel(1);
    Tap("Level/Message/OK");
    Tap("Level/HUD/Next");
    fx.Frames(2);
    EXPECT_TRUE(Active("Menu/Levels"));
    fx.world().LoadScene(2);
    fx.Frames(2);
    Tap("Level/HUD/Menu");
    fx.Frames(2);
    EXPECT_TRUE(Active("Menu/MainPanel"));
    EXPECT_FALSE(Active("Menu/Levels"));
}

TEST(CodigoDebug, RewritesTheUnlockFlagsInDebugBuildsOnly) {
    TestSupport::WorldFixture fx;
    Engine::KeyValueStore::SetInt("complete9", 1);
    auto add = [&](const char* name) {
        auto& object = fx.world().CreateObject(name);
        object.SetActive(false);
        object.AddComponent<CodigoDebug>().unlockLevel = 3;
        object.SetActive(true);
    };
    add("Release");
    EXPECT_EQ(Engine::KeyValueStore::GetInt("complete9"), 1);
    EXPECT_FALSE(Engine::KeyValueStore::HasKey("complete2"));

    Engine::Application::SetDebugBuild(true);
    add("Debug");
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(Engine::KeyValueStore::GetInt("complete" + std::to_string(n)), n <= 3 ? 1 : 0) << n;
    Engine::Application::SetDebugBuild(false);
}
