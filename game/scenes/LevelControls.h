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
//     BuildFpsDisplay(world);                                           // development builds only
namespace Engine {
class GameObject;
class World;
} // namespace Engine
namespace Toolkit {
struct LevelObjects;
}
class FPSDisplay;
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
