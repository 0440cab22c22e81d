#pragma once
// Whether the level's own view has the player's input: a level runs (time is not frozen), and no
// panel, message, pop-up or ad card lies over the middle of the screen, where the crosshair aims.
// The desktop host captures the mouse for looking and shooting only while this holds, so every
// panel that takes clicks gets the cursor back.
namespace Engine {
class World;
}

bool LevelViewHasInput(const Engine::World& world);
