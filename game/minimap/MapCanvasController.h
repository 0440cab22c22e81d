#pragma once
// The radar on a level's HUD: places every tracked object's marker around the player, hides or pins
// those beyond the radar range, and turns either the map or its arrow with the player's heading.
// Markers call checkIn for themselves each frame; the controller only turns the map or the arrow.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/RectTransform.h"

class InnerMap;
class MapArrow;
class MapMarker;
class MarkerGroup;

class MapCanvasController : public Engine::Component {
public:
    static constexpr const char* kNoController =
        "There is no MapCanvasController in the scene: add the map object to the HUD canvas.";
    static constexpr const char* kMoreThanOne = "You have more than one MapCanvasController in the scene.";
    static constexpr const char* kNoPlayer = "You must specify the player transform";
    static constexpr const char* kNoInnerMap = "InnerMap component is missing from children";
    static constexpr const char* kNoMapArrow = "MapArrow component is missing from children";
    static constexpr const char* kNoMarkerGroup =
        "MerkerGroup component is missing. It must be a child of InnerMap";
    static constexpr const char* kBadMaxDistance = "Max radar distance should be bigger than radar distance";

    // The player's object: the map's centre, and its heading (rotation about the vertical axis).
    Engine::Ref<Engine::GameObject> playerTransform;
    float radarDistance = 10.0f;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10.0f;
    bool rotateMap = false;
    float scale = 1.0f;
    float minimalOpacity = 0.3f;

    // Found at creation.
    Engine::Ref<Engine::RectTransform> mapRect;
    Engine::Ref<InnerMap> innerMap;
    Engine::Ref<MapArrow> mapArrow;
    Engine::Ref<::MarkerGroup> markerGroup;
    float innerMapRadius = 0;

    // The scene's only controller; nullptr (with an error line) when there is none or more than one.
    static MapCanvasController* Instance();
    InnerMap* InnerMapComponent() const { return innerMap.Get(); }
    ::MarkerGroup* MarkerGroup() const { return markerGroup.Get(); }

    // Places, shows, hides and fades one marker for this frame.
    void checkIn(MapMarker& marker);
    // Distance in the horizontal plane (x, z) between the player and a world position.
    float distanceToPlayer(Engine::Vector3 position) const;
    // The marker group's rotation on the screen, worked out once a frame for all markers (each
    // keeps its picture upright against it).
    float MarkerGroupWorldRotation();

    void OnCreate() override;
    void OnUpdate() override;

private:
    static Engine::Ref<MapCanvasController> _instance;
    long long groupRotationFrame_ = -1;
    float groupRotation_ = 0;
};
