#pragma once
// A world with a level built from a few rows of map text: '#' wall, '.' floor, 'P' the player's
// start, 'E' an enemy of the given kind. Cells are 1 world unit wide so positions read as cells.
#include "engine/input/Input.h"
#include "tests/support/TestSupport.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelBuilder.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/Weapon.h"
#include "toolkit/WeaponHooks.h"

#include <string>
#include <vector>

namespace ToolkitTest {

inline Toolkit::LevelData LevelOf(const std::vector<std::string>& rows,
                                  const std::string& enemyKind = "Grunt", float cellSize = 1) {
    Toolkit::LevelData level;
    level.name = "test";
    level.map = Toolkit::GridMap(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), cellSize);
    for (int z = 0; z < level.map.Height(); ++z)
        for (int x = 0; x < level.map.Width(); ++x) {
            const char c = rows[static_cast<std::size_t>(z)][static_cast<std::size_t>(x)];
            if (c == '#') level.map.SetCell(x, z, Toolkit::CellKind::Wall, 1);
            if (c == 'P') level.playerStart = {x, z};
            if (c == 'E') level.enemies.push_back({{x, z}, enemyKind, 1, 0});
        }
    return level;
}

class LevelFixture {
public:
    explicit LevelFixture(const Toolkit::LevelData& level) {
        objects = Toolkit::LevelBuilder::Build(fixture.world(), level);
        ReleaseInput();
    }
    // Lets go of every key, button and touch, as at the start of a case (a test also calls it
    // between its steps).
    static void ReleaseInput() {
        for (const char* key : {"w", "a", "s", "d", "up", "down", "left", "right", "left shift",
                                "right shift", "space", "r", "1", "2", "3", "4", "5", "6"})
            Engine::Input::SetKey(key, false);
        Engine::Input::SetMouseButton(0, false);
        Engine::Input::SetMouseButton(1, false);
        Engine::Input::SetTouches({});
        Engine::Input::BeginFrame();
    }
    Toolkit::PlayerCharacter& player() { return *objects.player; }
    Toolkit::LevelWorld& level() { return *objects.world; }
    Toolkit::Enemy& enemy(std::size_t i = 0) { return *objects.enemies.at(i); }
    void Frames(int count) { fixture.Frames(count); }

    TestSupport::WorldFixture fixture;
    Toolkit::LevelObjects objects;
};

} // namespace ToolkitTest
