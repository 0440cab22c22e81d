#include "game/minimap/MapMarker.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/minimap/MapCanvasController.h"
#include "game/minimap/MarkerGroup.h"

void MapMarker::OnStart() {
    if (!markerSprite) Engine::Log::Error(kNoSprite, this);
    auto* controller = MapCanvasController::Instance();
    // Without a radar the marker has nothing to do. It removes only itself: the object it rides on
    // is an enemy or a goal that the level still counts on.
    if (!controller) {
        Engine::World::Get().Destroy(this);
        return;
    }
    auto* group = controller->MarkerGroup();
    auto* groupRect = group ? group->MarkerGroupRect() : nullptr;
    if (!groupRect) return; // the controller has said what is missing

    auto& object = Engine::World::Get().CreateObject(kMarkerName, &groupRect->gameObject());
    auto& rect = object.AddComponent<Engine::RectTransform>();
    auto& image = object.AddComponent<Engine::Image>();
    // Anchored at the group's pivot, the anchored position is the position from that pivot.
    rect.anchorMin = rect.anchorMax = groupRect->pivot;
    rect.anchoredPosition = {};
    rect.sizeDelta = {markerSize, markerSize};
    object.transform.localPosition = {};
    object.transform.localScale = {1, 1, 1};
    image.sprite = markerSprite;
    image.raycastTarget = false;
    markerRect_ = &rect;
    markerImage = &image;
    object.SetActive(false); // the first check-in decides whether it shows
}

void MapMarker::OnLateUpdate() {
    auto* controller = MapCanvasController::Instance();
    if (!controller) return;
    controller->checkIn(*this);
    // Upright on the screen whatever the map's turn. The image is a direct child of the marker
    // group, so its own rotation undoes the group's.
    if (auto* rect = markerRect_.Get()) rect->rotation = -controller->MarkerGroupWorldRotation();
}

void MapMarker::OnDestroy() {
    if (auto* image = markerImage.Get()) Engine::World::Get().Destroy(&image->gameObject());
}

void MapMarker::show() {
    if (auto* image = markerImage.Get()) image->gameObject().SetActive(true);
}

void MapMarker::hide() {
    if (auto* image = markerImage.Get()) image->gameObject().SetActive(false);
}

bool MapMarker::isVisible() const {
    const auto* image = markerImage.Get();
    return image && image->gameObject().ActiveSelf();
}

Engine::Vector3 MapMarker::getPosition() const { return gameObject().Position(); }

void MapMarker::setLocalPos(Engine::Vector2 position) {
    if (auto* rect = markerRect_.Get()) rect->anchoredPosition = position;
}

void MapMarker::setOpacity(float opacity) {
    if (auto* image = markerImage.Get()) image->color = Engine::Color{1, 1, 1, opacity};
}
