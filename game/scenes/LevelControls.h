#pragma once
// Builders that put the touch controls, the frame-time overlay, the radar and the ledges' climb
// triggers into a level scene. A level's scene builder calls them while it builds; every component
// they add gets its creation step only after the whole scene is built, so the player may be
// created before or after.
//
//     auto level = Toolkit::LevelBuilder::Build(world, data);
//     auto& radar = BuildRadar(world, hud, &level.player->gameObject());  // "HUD/Radar", top right
//     for (auto* enemy : level.enemies) AddRadarMarker(enemy->gameObject());
//     AddLedgeClimbTriggers(level);
//     auto controls = BuildTouchControls(world, hud);  // "HUD/Joystick", "HUD/Buttons"
//     ConnectTouchControls(level.player->GetInputReader(), controls);
//     BuildFpsDisplay(world);                                           // development builds only
namespace Engine {
class GameObject;
class World;
} // namespace Engine
namespace Toolkit {
class InputReader;
struct LevelObjects;
} // namespace Toolkit
class ButtonPad;
class FPSDisplay;
class Joystick;
class MapCanvasController;
class MapMarker;

// The radar under `hud`: "Radar" (the controller, a round map image) with "InnerMap/MarkerGroup"
// and "Arrow". `player` is the map's centre and heading; it may be set later through the
// controller's playerTransform, before the scene's creation steps run. Distant enemies are pinned
// to the rim and faded, so the direction of every enemy stays readable.
MapCanvasController& BuildRadar(Engine::World& world, Engine::GameObject& hud, Engine::GameObject* player);

// A radar marker on a tracked object (an enemy): a red dot that the radar places from its start.
MapMarker& AddRadarMarker(Engine::GameObject& tracked);

// An EdgeClimbTriggerActivate on every ledge's trigger volume, arming that ledge's barrier.
void AddLedgeClimbTriggers(const Toolkit::LevelObjects& level);

// The frame-time overlay, a scene root "FPSDisplay" on its own canvas above everything. It is in
// every level scene and removes itself at its start unless the build is a development build.
FPSDisplay& BuildFpsDisplay(Engine::World& world);

// The stick, bottom left of `hud`: "Joystick" (the background, which carries the Joystick) with
// its "Knob".
Joystick& BuildJoystick(Engine::World& world, Engine::GameObject& hud);

// The four buttons, bottom right of `hud`: "Buttons" (the ButtonPad) with "Jump", "Fire", "Zoom"
// and "Reload" in the pad's order, each button's pointer-down and pointer-up bound to the pad.
ButtonPad& BuildButtonPad(Engine::World& world, Engine::GameObject& hud);

struct TouchControls {
    Joystick* joystick = nullptr;
    ButtonPad* buttons = nullptr;
};
TouchControls BuildTouchControls(Engine::World& world, Engine::GameObject& hud);

// Lets the player's input reader poll the stick and the pad (each implements the toolkit's input
// source), and tells it which touches land on the UI, which then do not turn the view.
void ConnectTouchControls(Toolkit::InputReader& reader, const TouchControls& controls);
