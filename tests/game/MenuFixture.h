/*
 * Gives menu tests a world in which they can load the menu and then look at it and press its
 * buttons by object path. Nothing is loaded until a test calls LoadMenu, so stored settings can be
 * written first and be found by the menu as it starts.
 */
#pragma once
// A world with the profile and audio players of the bootstrap, and the menu scene loaded.
#include "engine/core/KeyValueStore.h"
#include "framework/core/SaveVault.h"
#include "game/Prefs.h"
#include "game/menu/MainMenuNew.h"
#include "game/scenes/AudioPlayers.h"
#include "game/scenes/MenuScene.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

class MenuFixture : public ::testing::Test {
protected:
    // A derived fixture that overrides this must call it, or saved values leak in from the test
    // before.
    void SetUp() override { Orsel::SaveVault::ResetForTests(); }

    // Bootstrap pieces first (they survive), then the menu.
    void LoadMenu() {
        auto& world = fx.world();
        RegisterMenuAndLevels(world);
        world.RegisterScene(0, "Bootstrap", [](Engine::World& w) {
            w.CreateObject("Bootstrap").AddComponent<Prefs>();
            AddAudioPlayers(w);
        });
        world.LoadSceneNow(0);
        world.LoadSceneNow(kMenuSceneIndex);
        fx.Frames(1);
        menu = world.FindObjectOfType<MainMenuNew>();
        // A failed ASSERT leaves only this function, not the test that called it.
        ASSERT_NE(menu, nullptr);
    }
    // The path has to name an existing object, since the result is a reference.
    Engine::GameObject& Object(const std::string& path) {
        auto* o = fx.world().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    bool Active(const std::string& path) { return Object(path).ActiveInHierarchy(); }
    bool Tap(const std::string& path) { return Object(path).GetComponent<Engine::Button>()->Press(); }
    std::string TextAt(const std::string& path) {
        return Object(path).GetComponentInChildren<Engine::Text>(true)->text;
    }

    TestSupport::WorldFixture fx;
    MainMenuNew* menu = nullptr;
};
