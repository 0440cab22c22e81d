/*
 * Turns world positions into marker positions on the radar. OnCreate collects the map's parts and
 * its radius, OnUpdate turns the map or the arrow, and afterwards each marker calls checkIn from
 * its late update to be placed, faded or hidden. Markers find the controller through Instance, and
 * share one group rotation that is worked out at most once between two updates.
 */
#include "game/minimap/MapCanvasController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/minimap/InnerMap.h"
#include "game/minimap/MapArrow.h"
#include "game/minimap/MapMarker.h"
#include "game/minimap/MarkerGroup.h"

#include <cmath>

using Engine::Log;

Engine::Ref<MapCanvasController> MapCanvasController::_instance;

// Only a search that finds exactly one controller is cached. A failed search is repeated, and
// logged again, on the next call.
MapCanvasController* MapCanvasController::Instance() {
    if (auto* cached = _instance.Get()) return cached;
    const auto found = Engine::World::Get().FindObjectsOfType<MapCanvasController>();
    if (found.empty()) {
        Log::Error(kNoController);
        return nullptr;
    }
    if (found.size() > 1) {
        Log::Error(kMoreThanOne);
        return nullptr;
    }
    _instance = found.front();
    return found.front();
}

void MapCanvasController::OnCreate() {
    if (!playerTransform) Log::Error(kNoPlayer, this);
    mapRect = GetComponent<Engine::RectTransform>();
    innerMap = GetComponentInChildren<InnerMap>();
    if (!innerMap) Log::Error(kNoInnerMap, this);
    mapArrow = GetComponentInChildren<MapArrow>();
    if (!mapArrow) Log::Error(kNoMapArrow, this);
    // The leading :: is needed because the member function MarkerGroup hides the class of the same
    // name inside this class.
    markerGroup = GetComponentInChildren<::MarkerGroup>();
    if (!markerGroup) Log::Error(kNoMarkerGroup, this);
    // Measured once here; checkIn works with this stored value and does not ask the inner map
    // again.
    innerMapRadius = innerMap ? innerMap->getMapRadius() : 0;
}

namespace {
float PlaneDistance(Engine::Vector3 a, Engine::Vector3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz); // hypot's guard against overflow costs more than the rest here
}
} // namespace

// Returns 0 without a player, which a caller cannot tell from standing on the player's spot.
float MapCanvasController::distanceToPlayer(Engine::Vector3 position) const {
    const auto* player = playerTransform.Get();
    return player ? PlaneDistance(position, player->Position()) : 0;
}

// The first marker to ask in a frame pays for the lookup and the rest reuse it. A missing group or
// rectangle counts as no rotation.
float MapCanvasController::MarkerGroupWorldRotation() {
    const long long frame = Engine::Time::frameCount();
    if (frame != groupRotationFrame_) {
        auto* group = markerGroup.Get();
        auto* rect = group ? group->MarkerGroupRect() : nullptr;
        groupRotation_ = rect ? rect->WorldRotation() : 0;
        groupRotationFrame_ = frame;
    }
    return groupRotation_;
}

// Works in three steps: decide whether the marker shows at all, choose its reach and opacity, then
// place it along the direction from the player. Without a player the marker is left as it was.
void MapCanvasController::checkIn(MapMarker& marker) {
    const auto* player = playerTransform.Get();
    if (!player) return;
    const float range = radarDistance * scale;
    if (!marker.isActive) {
        if (marker.isVisible()) marker.hide();
        return;
    }

    const Engine::Vector3 position = marker.getPosition();
    const Engine::Vector3 centre = player->Position();
    const float d = PlaneDistance(position, centre);
    float opacity = 1;
    float reach = d;
    if (d > range) {
        if (hideOutOfRadius || d > maxRadarDistance * scale) {
            if (marker.isVisible()) marker.hide();
            return;
        }
        // Past the radar range the marker keeps its direction but is held at the range, so it
        // lands on the rim.
        reach = range;
        if (useOpacity) {
            const float span = maxRadarDistance * scale - range;
            if (span <= 0) {
                Log::Error(kBadMaxDistance, this);
                return;
            }
            opacity = std::max(1 - (d - range) / span, minimalOpacity);
        }
    }
    if (!marker.isVisible()) marker.show();

    Engine::Vector2 direction{position.x - centre.x, position.z - centre.z};
    // A marker exactly on the player has no direction; its zero vector is left alone, since
    // normalising it would divide by zero.
    if (const float length = direction.Length(); length > 0) direction = direction * (1 / length);
    // Pinned markers (reach == range) sit on the rim; the comparison also keeps a range of 0 from
    // dividing 0 by 0.
    const float share = reach >= range ? 1.0f : reach / range;
    // Half the marker's size is taken off so that its picture stays inside the rim. With a radius
    // of 80 and a marker of 10 the rim is at 75, so an object at half the range sits 37.5 from the
    // centre.
    marker.setLocalPos(direction * (share * (innerMapRadius - marker.markerSize * 0.5f)));
    marker.setOpacity(opacity);
}

void MapCanvasController::OnUpdate() {
    const auto* player = playerTransform.Get();
    if (!player) return;
    const float yaw = player->transform.localEulerAngles.y;
    if (rotateMap) {
        if (mapRect) mapRect->SetWorldRotation(yaw);
        // The arrow lies under the map and would turn with it, so its screen rotation is set back
        // to 0 after the map has turned.
        if (mapArrow) mapArrow->rotate(0);
    } else if (mapArrow) {
        // The arrow's degrees run counter-clockwise, so a yaw of 90 is passed as -90, a quarter
        // turn clockwise.
        mapArrow->rotate(-yaw);
    }
    groupRotationFrame_ = -1; // the map may have turned: markers look the group's rotation up again
}
