#pragma once
// The level's screens around the play: the HUD with its texts and pause control, the game-over,
// win, loading and pause panels, and the target message. Each control calls the live controller
// through a reference, so a tap after the level is gone does nothing.
namespace Engine {
class GameObject;
class World;
} // namespace Engine
class GameController;
class MessageCanvas;

// Adds every panel under `root` (a canvas) and points the controller's fields at them. Returns
// the HUD, on which the touch controls and the radar go.
Engine::GameObject& BuildLevelPanels(Engine::World& world, Engine::GameObject& root,
                                     GameController& controller);

// The target message pop-up, frozen over the HUD until dismissed.
void BuildTargetMessage(Engine::World& world, Engine::GameObject& root, Engine::GameObject& hud,
                        MessageCanvas& messages);
