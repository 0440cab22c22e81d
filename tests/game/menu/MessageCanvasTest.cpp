/*
 * These tests cover the message shown on entering a level, which stops time and hides the HUD
 * until it is answered, and the debug helper that rewrites the unlock flags. Each message test
 * passes through the menu before loading the level. The stored flag then decides whether the
 * message appears.
 */
#include "game/menu/MessageCanvas.h"

#include "engine/core/Application.h"
#include "game/menu/CodigoDebug.h"
#include "tests/game/MenuFixture.h"

namespace {
class MessageCanvasTest : public MenuFixture {
protected:
    void LoadLevel(int n) {
        LoadMenu();
        // Level n has build index n + 1.
        fx.world().LoadScene(n + 1);
        fx.Frames(1);
    }
};
} // namespace

TEST_F(MessageCanvasTest, TheTargetMessageFreezesTheFirstVisitOnly) {
    LoadLevel(1);
    EXPECT_TRUE(Active("UI/Message"));
    EXPECT_EQ(TextAt("UI/Message/Heading"), "TARGET!");
    EXPECT_EQ(TextAt("UI/Message/Description"), "Find and Eliminate all the Enemies");
    EXPECT_FALSE(Active("UI/HUD"));
    EXPECT_EQ(fx.world().timeScale(), 0);
    // For level 1 the key ends in 2, its build index.
    EXPECT_EQ(Engine::KeyValueStore::GetInt("shownMsg2"), 1);
    Tap("UI/Message/OK");
    EXPECT_EQ(fx.world().timeScale(), 1);
    EXPECT_TRUE(Active("UI/HUD"));

    fx.world().LoadScene(2);
    fx.Frames(1);
    EXPECT_FALSE(Active("UI/Message"));
    EXPECT_TRUE(Active("UI/HUD"));
    EXPECT_EQ(fx.world().timeScale(), 1);
}

TEST_F(MessageCanvasTest, TheWeaponsControlLeadsToTheShop) {
    LoadLevel(1);
    Tap("UI/Message/Weapons");
    fx.Frames(2);
    EXPECT_EQ(fx.world().ActiveScene().buildIndex, 1);
    EXPECT_TRUE(Active("Menu/Shop"));
    EXPECT_EQ(TextAt("Menu/Shop/WeaponName"), "PISTOL");
    EXPECT_EQ(fx.world().timeScale(), 1);
}

TEST(CodigoDebug, RewritesTheUnlockFlagsInDebugBuildsOnly) {
    TestSupport::WorldFixture fx;
    Engine::KeyValueStore::SetInt("complete9", 1);
    auto add = [&](const char* name) {
        auto& object = fx.world().CreateObject(name);
        // Kept inactive until unlockLevel is set, since the component acts on activation.
        object.SetActive(false);
        object.AddComponent<CodigoDebug>().unlockLevel = 3;
        object.SetActive(true);
    };
    add("Release");
    EXPECT_EQ(Engine::KeyValueStore::GetInt("complete9"), 1);
    EXPECT_FALSE(Engine::KeyValueStore::HasKey("complete2"));

    Engine::Application::SetDebugBuild(true);
    add("Debug");
    // Flags 1 to 3 become 1 and the rest 0, including complete9 set above.
    for (int n = 1; n <= 20; ++n)
        EXPECT_EQ(Engine::KeyValueStore::GetInt("complete" + std::to_string(n)), n <= 3 ? 1 : 0) << n;
    // The debug setting is global and would affect later tests.
    Engine::Application::SetDebugBuild(false);
}
