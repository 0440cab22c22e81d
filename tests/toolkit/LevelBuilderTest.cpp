/*
 * Builds one shipped level and compares the objects with the level data they came from: names,
 * tags, cells, heading and starting state. Positions are compared by cell, so the exact spot
 * inside a cell is not checked.
 */
#include "toolkit/LevelBuilder.h"

#include "tests/toolkit/LevelFixture.h"
#include "toolkit/BoxCollider.h"
#include "toolkit/LevelLoader.h"
#include "toolkit/TriggerVolume.h"

#include <gtest/gtest.h>

// The object names are what the game, the automation scripts and the renderer look up.
TEST(LevelBuilder, NamesItsObjectsAndPlacesThemFromTheLevelFile) {
    TestSupport::WorldFixture f;
    const auto level = Toolkit::LevelLoader::LoadLevel(17); // has a ledge and an ambush
    ASSERT_TRUE(level);
    ASSERT_EQ(level->ledges.size(), 1u);
    const auto objects = Toolkit::LevelBuilder::Build(f.world(), *level);
    auto& world = f.world();
    EXPECT_EQ(world.FindObject("Level"), &objects.world->gameObject());
    EXPECT_EQ(world.FindObject("Player"), &objects.player->gameObject());
    // Stops the test on a mismatch, since the loop uses one index for both lists.
    ASSERT_EQ(objects.enemies.size(), level->enemies.size());
    for (std::size_t i = 0; i < objects.enemies.size(); ++i) {
        const auto* e = objects.enemies[i];
        // Names count from 1 while the list counts from 0, so enemies[0] is "Enemies/Enemy1".
        EXPECT_EQ(world.FindObject("Enemies/Enemy" + std::to_string(i + 1)), &e->gameObject());
        EXPECT_EQ(e->gameObject().tag, "Enemy");
        EXPECT_EQ(e->kind, level->enemies[i].kind);
        EXPECT_EQ(level->map.CellAt(e->Position()), level->enemies[i].cell);
    }
    EXPECT_EQ(world.FindObject("Triggers/Ambush"), &objects.triggers.at(0)->gameObject());
    EXPECT_EQ(world.FindObject("Ledges/Ledge1"), &objects.ledges[0].trigger->gameObject());
    EXPECT_EQ(world.FindObject("Ledges/Ledge1/Barrier"), &objects.ledges[0].barrier->gameObject());
    // The barrier exists from the start but must not block yet.
    EXPECT_FALSE(objects.ledges[0].barrier->Blocking());
    EXPECT_EQ(level->map.CellAt(objects.player->Position()), level->playerStart);
    EXPECT_EQ(objects.player->Yaw(), level->playerHeading);
    EXPECT_EQ(objects.player->HitPoints(), objects.player->maxHitPoints);
    // The transforms carry the places, for any component that reads them.
    const auto p = objects.player->gameObject().Position();
    // The flat map's y is the transform's z.
    EXPECT_EQ((Engine::Vector2{p.x, p.z}), objects.player->Position());
}
