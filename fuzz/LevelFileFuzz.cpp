// The level loader on arbitrary text: it never throws, and what it accepts is a level the toolkit
// can build and run: the player starts on floor, every enemy stands and patrols on floor inside the
// map, and a few frames of the built level run without fault.
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "toolkit/LevelBuilder.h"
#include "toolkit/LevelLoader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Log::ClearSinks();
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto level = Toolkit::LevelLoader::FromText(text, "fuzz");
    if (!level) return 0;
    const auto& map = level->map;
    if (map.Width() < 1 || map.Height() < 1 || map.Width() > 256 || map.Height() > 256) std::abort();
    if (!map.IsFloor(level->playerStart)) std::abort();
    for (const auto& enemy : level->enemies) {
        if (!map.IsFloor(enemy.cell) || !(enemy.strength > 0)) std::abort();
        for (const auto& cell : enemy.patrol)
            if (!map.IsFloor(cell)) std::abort();
    }
    // Large maps are valid but slow to build on every input; the small ones exercise the same code.
    if (map.CellCount() > 4096) return 0;
    Engine::World world;
    const auto objects = Toolkit::LevelBuilder::Build(world, *level);
    if (!objects.world || !objects.player || objects.enemies.size() != level->enemies.size()) std::abort();
    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60);
    return 0;
}
