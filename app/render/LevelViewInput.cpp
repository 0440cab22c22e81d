/*
 * Decides by asking the pointer router what lies topmost at the canvas centre; a level must exist
 * and the time scale be above zero.
 */
#include "app/render/LevelViewInput.h"

#include "engine/core/World.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Screen.h"
#include "toolkit/LevelWorld.h"

bool LevelViewHasInput(const Engine::World& world) {
    if (!Toolkit::LevelWorld::Find() || world.timeScale() <= 0) return false;
    const Engine::Vector2 middle{static_cast<float>(Engine::Screen::width()) / 2,
                                 static_cast<float>(Engine::Screen::height()) / 2};
    return Engine::PointerRouter::TopmostAt(world, middle) == nullptr;
}
