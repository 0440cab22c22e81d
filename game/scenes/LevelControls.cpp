#include "game/scenes/LevelControls.h"

#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "framework/core/DebugOnlyObject.h"
#include "game/controls/EdgeClimbTriggerActivate.h"
#include "game/controls/FPSDisplay.h"
#include "game/minimap/InnerMap.h"
#include "game/minimap/MapArrow.h"
#include "game/minimap/MapCanvasController.h"
#include "game/minimap/MapMarker.h"
#include "game/minimap/MarkerGroup.h"
#include "game/scenes/UiBuilder.h"
#include "toolkit/LevelBuilder.h"

using namespace UiBuilder;
using Engine::GameObject;
using Engine::Vector2;
using Engine::World;

namespace {

Engine::Sprite* SpriteAt(const char* path) { return Engine::Resources::Load<Engine::Sprite>(path); }

constexpr Vector2 kRadarSize{160, 160};
constexpr float kEnemyMarkerSize = 10;

} // namespace

MapCanvasController& BuildRadar(World& world, GameObject& hud, GameObject* player) {
    auto& map = Panel(world, "Radar", &hud, {-100, -100}, kRadarSize);
    auto& mapRect = *map.GetComponent<Engine::RectTransform>();
    mapRect.anchorMin = mapRect.anchorMax = {1, 1}; // top right corner of the HUD
    auto& background = map.AddComponent<Engine::Image>();
    background.sprite = SpriteAt("UI/Radar/Map");
    background.raycastTarget = false; // looking around with a finger on the radar still works

    auto& inner = Panel(world, "InnerMap", &map, {}, kRadarSize);
    inner.AddComponent<InnerMap>();
    Panel(world, "MarkerGroup", &inner, {}, kRadarSize).AddComponent<MarkerGroup>();
    auto& arrow = Picture(world, "Arrow", map, SpriteAt("UI/Radar/Arrow"), {}, {28, 28});
    arrow.raycastTarget = false;
    arrow.gameObject().AddComponent<MapArrow>();

    auto& radar = map.AddComponent<MapCanvasController>();
    radar.playerTransform = player;
    radar.radarDistance = 20;
    radar.hideOutOfRadius = false;
    radar.maxRadarDistance = 80;
    radar.minimalOpacity = 0.35f;
    return radar;
}

MapMarker& AddRadarMarker(GameObject& tracked) {
    auto& marker = tracked.AddComponent<MapMarker>();
    marker.markerSprite = SpriteAt("UI/Radar/Enemy");
    marker.markerSize = kEnemyMarkerSize;
    return marker;
}

void AddLedgeClimbTriggers(const Toolkit::LevelObjects& level) {
    for (const auto& ledge : level.ledges) {
        if (!ledge.trigger) continue;
        auto& climb = ledge.trigger->gameObject().AddComponent<EdgeClimbTriggerActivate>();
        climb.triggerToActivate = ledge.barrier;
    }
}

FPSDisplay& BuildFpsDisplay(World& world) {
    auto& object = world.CreateObject("FPSDisplay");
    object.AddComponent<Engine::Canvas>().sortingOrder = 1000; // drawn over every other canvas
    object.AddComponent<Engine::RectTransform>();
    object.AddComponent<Orsel::DebugOnlyObject>();
    return object.AddComponent<FPSDisplay>();
}
