#pragma once
// Builders that put the touch controls, the frame-time overlay and the radar onto a level scene.
// A level's scene builder calls them while it builds; every component they add gets its creation
// step only after the whole scene is built, so the player may be created before or after.
//
//     auto& radar = BuildRadar(world, hud, &player);   // "HUD/Radar", top right
//     AddRadarMarker(enemy);                           // on every enemy
namespace Engine {
class GameObject;
class World;
} // namespace Engine
class MapCanvasController;
class MapMarker;

// The radar under `hud`: "Radar" (the controller, a round map image) with "InnerMap/MarkerGroup"
// and "Arrow". `player` is the map's centre and heading; it may be set later through the
// controller's playerTransform, before the scene's creation steps run. Distant enemies are pinned
// to the rim and faded, so the direction of every enemy stays readable.
MapCanvasController& BuildRadar(Engine::World& world, Engine::GameObject& hud, Engine::GameObject* player);

// A radar marker on a tracked object (an enemy): a red dot that the radar places from its start.
MapMarker& AddRadarMarker(Engine::GameObject& tracked);
