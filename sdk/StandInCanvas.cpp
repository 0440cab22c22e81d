#include "sdk/StandInCanvas.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Sdk {

Engine::GameObject* StandInCanvas::Open(const char* name, int sortingOrder) {
    auto* world = Engine::World::Current();
    if (!world) return nullptr;
    auto& root = world->CreateObject(name);
    world->DontDestroyOnLoad(root);
    auto& rect = root.AddComponent<Engine::RectTransform>();
    // Anchors on opposite corners with a zero sizeDelta give the root exactly the screen's size.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {};
    root.AddComponent<Engine::Canvas>().sortingOrder = sortingOrder;
    return &root;
}

void StandInCanvas::Close(Engine::Ref<Engine::GameObject>& root) {
    auto* object = root.Get();
    // Cleared before the early return and the world check, so the caller's reference ends empty on
    // every path.
    root.Reset();
    if (!object) return;
    if (auto* world = Engine::World::Current()) world->Destroy(object);
}

Engine::RectTransform& StandInCanvas::Place(Engine::GameObject& object, Engine::Vector2 anchor,
                                            Engine::Vector2 position, Engine::Vector2 size) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    // With both anchors on one point, sizeDelta is the rectangle's actual size and not a
    // difference from the parent's.
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Engine::Text& StandInCanvas::Label(Engine::GameObject& parent, const char* name, const std::string& text,
                                   Engine::Vector2 position, Engine::Vector2 size, int fontSize,
                                   const Engine::Color& color) {
    auto& object = parent.world().CreateObject(name, &parent);
    Place(object, {0.5f, 0.5f}, position, size);
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.raycastTarget = false;
    return label;
}

} // namespace Sdk
