/*
 * Assembles a level's on-screen controls, radar and frame-time overlay from panels and pictures,
 * and adds the ledge triggers. Each builder creates its objects, fills in the component's fields
 * and returns a reference for further wiring. Finger events on the pad's pictures become Press and
 * Release calls on the ButtonPad, while the joystick gets its background and knob.
 * BuildTouchControls must run before ConnectTouchControls, which hands both controls to the input
 * reader together with a test for touches that land on the UI.
 */
#include "game/scenes/LevelControls.h"

#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/PointerRouter.h"
#include "framework/core/DebugOnlyObject.h"
#include "game/controls/ButtonPad.h"
#include "game/controls/EdgeClimbTriggerActivate.h"
#include "game/controls/FPSDisplay.h"
#include "game/controls/Joystick.h"
#include "game/minimap/InnerMap.h"
#include "game/minimap/MapArrow.h"
#include "game/minimap/MapCanvasController.h"
#include "game/minimap/MapMarker.h"
#include "game/minimap/MarkerGroup.h"
#include "game/scenes/UiBuilder.h"
#include "toolkit/InputReader.h"
#include "toolkit/LevelBuilder.h"

using namespace UiBuilder;
using Engine::GameObject;
using Engine::Vector2;
using Engine::World;

namespace {

Engine::Sprite* SpriteAt(const char* path) { return Engine::Resources::Require<Engine::Sprite>(path); }

constexpr Vector2 kRadarSize{160, 160};
constexpr float kEnemyMarkerSize = 10;
constexpr Vector2 kStickSize{240, 240};
constexpr Vector2 kKnobSize{110, 110};

// The controls' distance from the corners of the safe area.
constexpr float kEdge = 16;

// One picture of the pad; size is both width and height. Position plus half the size should stay
// within 180, half of the 360 pad: Jump reaches 126 + 45 = 171.
struct PadButtonLayout {
    const char* name;
    const char* sprite;
    Vector2 position; // from the pad's centre
    float size;
};
// Fire under the right thumb, the others in an arc over it: nothing sits left of it at its
// height, where the weapon in hand reaches across on a narrow (4:3) screen.
constexpr PadButtonLayout kPadButtons[ButtonPad::kButtons] = {
    {"Jump", "UI/Controls/Jump", {126, 83}, 90},
    {"Fire", "UI/Controls/Fire", {40, -40}, 150},
    {"Zoom", "UI/Controls/Zoom", {-83, 46}, 90},
    {"Reload", "UI/Controls/Reload", {14, 108}, 90},
};

} // namespace

MapCanvasController& BuildRadar(World& world, GameObject& hud, GameObject* player) {
    auto& map = Panel(world, "Radar", &hud, {}, kRadarSize);
    Pin(map, {1, 1}, {kEdge, kEdge}); // top right corner of the HUD
    auto& background = map.AddComponent<Engine::Image>();
    background.sprite = SpriteAt("UI/Radar/Map");
    background.raycastTarget = false; // looking around with a finger on the radar still works

    // The inner map and the marker group have the same size as the map picture, so with a centred
    // pivot the measured radius is 80, half of 160.
    auto& inner = Panel(world, "InnerMap", &map, {}, kRadarSize);
    inner.AddComponent<InnerMap>();
    Panel(world, "MarkerGroup", &inner, {}, kRadarSize).AddComponent<MarkerGroup>();
    auto& arrow = Picture(world, "Arrow", map, SpriteAt("UI/Radar/Arrow"), {}, {28, 28});
    arrow.raycastTarget = false;
    arrow.gameObject().AddComponent<MapArrow>();

    // The controller looks for InnerMap, MapArrow and MarkerGroup among its children in its
    // creation step, so all three must sit below this object.
    auto& radar = map.AddComponent<MapCanvasController>();
    radar.playerTransform = player;
    // Enemies within 20 show at their true place, those from 20 to 80 on the rim, and those beyond
    // 80 not at all. The fade runs over the 60 between: at 50 the opacity is 1 - 30 / 60 = 0.5,
    // and from 59 on the floor of 0.35 holds.
    radar.radarDistance = 20;
    radar.hideOutOfRadius = false;
    radar.maxRadarDistance = 80;
    radar.minimalOpacity = 0.35f;
    return radar;
}

MapMarker& AddRadarMarker(GameObject& tracked) {
    auto& marker = tracked.AddComponent<MapMarker>();
    // Set right after the component is added, because the marker's start step copies the sprite
    // and size into the image it creates.
    marker.markerSprite = SpriteAt("UI/Radar/Enemy");
    marker.markerSize = kEnemyMarkerSize;
    return marker;
}

// Ledges without a trigger are skipped; for the others the climb component goes on the trigger's
// own object and is given that ledge's barrier to activate.
void AddLedgeClimbTriggers(const Toolkit::LevelObjects& level) {
    for (const auto& ledge : level.ledges) {
        if (!ledge.trigger) continue;
        auto& climb = ledge.trigger->gameObject().AddComponent<EdgeClimbTriggerActivate>();
        climb.triggerToActivate = ledge.barrier;
    }
}

// Stands on a canvas of its own, apart from the HUD.
FPSDisplay& BuildFpsDisplay(World& world) {
    auto& object = world.CreateObject("FPSDisplay");
    object.AddComponent<Engine::Canvas>().sortingOrder = 1000; // drawn over every other canvas
    object.AddComponent<Engine::RectTransform>();
    object.AddComponent<Orsel::DebugOnlyObject>();
    return object.AddComponent<FPSDisplay>();
}

// The component sits on the background picture, pinned to the lower left corner; the knob is a
// child, so it moves relative to that background.
Joystick& BuildJoystick(World& world, GameObject& hud) {
    auto& background = Picture(world, "Joystick", hud, SpriteAt("UI/Controls/StickBase"), {}, kStickSize);
    Pin(background.gameObject(), {0, 0}, {kEdge, kEdge});
    auto& knob =
        Picture(world, "Knob", background.gameObject(), SpriteAt("UI/Controls/StickKnob"), {}, kKnobSize);
    knob.raycastTarget = false; // the background is the input area
    auto& stick = background.gameObject().AddComponent<Joystick>();
    stick.bgImg = &background;
    stick.knobImg = &knob;
    return stick;
}

ButtonPad& BuildButtonPad(World& world, GameObject& hud) {
    auto& object = Panel(world, "Buttons", &hud, {}, {360, 360});
    Pin(object, {1, 0}, {kEdge, kEdge});
    auto& pad = object.AddComponent<ButtonPad>();
    // The listeners hold this reference instead of a raw pointer, so an event that arrives after
    // the pad is gone finds null and does nothing.
    const Engine::Ref<ButtonPad> ref(&pad);
    for (int i = 0; i < ButtonPad::kButtons; ++i) {
        const PadButtonLayout& layout = kPadButtons[i];
        auto& image = Picture(world, layout.name, object, SpriteAt(layout.sprite), layout.position,
                              {layout.size, layout.size});
        auto& trigger = image.gameObject().AddComponent<Engine::PointerEventTrigger>();
        // Button numbers start at 1 and follow the table: Jump 1, Fire 2, Zoom 3, Reload 4.
        // Reordering kPadButtons would change which number each picture sends.
        const int button = i + 1;
        trigger.onPointerDown.AddListener(Engine::ClickEvent::Listener([ref, button] {
            if (auto* p = ref.Get()) p->Press(button);
        }));
        // Sends the same number as the press, so each button is released on its own while others
        // stay held.
        trigger.onPointerUp.AddListener(Engine::ClickEvent::Listener([ref, button] {
            if (auto* p = ref.Get()) p->Release(button);
        }));
    }
    return pad;
}

// Braces evaluate from left to right, so the joystick is created before the pad. The pointers
// refer to components that belong to the world.
TouchControls BuildTouchControls(World& world, GameObject& hud) {
    return {&BuildJoystick(world, hud), &BuildButtonPad(world, hud)};
}

void ConnectTouchControls(Toolkit::InputReader& reader, const TouchControls& controls) {
    reader.SetJoystick(controls.joystick);
    reader.SetButtonPad(controls.buttons);
    // The test captures nothing and asks for the current world on each call, so it does not hold
    // on to the world it was set up in. With no current world it reports no UI under the finger.
    reader.SetUiHitTest([](Vector2 screen) {
        const World* world = World::Current();
        return world && Engine::PointerRouter::TopmostAt(*world, screen) != nullptr;
    });
}
