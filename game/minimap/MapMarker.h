#pragma once
// Put on every object the radar should show (enemies, goals). At its start it creates its marker
// image under the radar's marker group; each frame the radar places, shows, hides and fades it.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class MapMarker : public Engine::Component {
public:
    static constexpr const char* kNoSprite = " Please, specify the marker sprite.";
    static constexpr const char* kMarkerName = "Marker";

    Engine::Sprite* markerSprite = nullptr;
    float markerSize = 6.5f; // width and height of the marker image, in map units
    bool isActive = true;    // an inactive marker is hidden
    Engine::Ref<Engine::Image> markerImage;

    Engine::Image* MarkerImage() const { return markerImage.Get(); }

    void show();
    void hide();
    bool isVisible() const;
    // World position of the object that carries the marker.
    Engine::Vector3 getPosition() const;
    // Position of the marker image inside the marker group, from the group's pivot.
    void setLocalPos(Engine::Vector2 position);
    void setOpacity(float opacity);

    void OnStart() override;
    // Late, so that the marker sees this frame's positions of the player and the tracked object
    // and this frame's turn of the map.
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::RectTransform> markerRect_;
};
