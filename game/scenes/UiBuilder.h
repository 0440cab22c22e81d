#pragma once
// Small helpers for composing UI in scene builders: every UI object gets a rectangle transform.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/services/LocalizedText.h"

#include <functional>
#include <string>

namespace UiBuilder {

inline Engine::GameObject& Panel(Engine::World& world, const std::string& name, Engine::GameObject* parent,
                                 Engine::Vector2 position = {}, Engine::Vector2 size = {100, 100}) {
    auto& object = world.CreateObject(name, parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

inline Engine::Text& Label(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                           const std::string& text, Engine::Vector2 position = {}, int fontSize = 32) {
    auto& object = Panel(world, name, &parent, position, {300, 60});
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

// A line of text across a panel (a title, a message), wider than a button's caption, so that it
// stays on one line.
inline Engine::Text& Line(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                          const std::string& text, Engine::Vector2 position, int fontSize, float width) {
    auto& label = Label(world, name, parent, text, position, fontSize);
    label.GetComponent<Engine::RectTransform>()->sizeDelta = {width, 70};
    return label;
}

inline Engine::Image& Picture(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                              Engine::Sprite* sprite = nullptr, Engine::Vector2 position = {},
                              Engine::Vector2 size = {100, 100}) {
    auto& object = Panel(world, name, &parent, position, size);
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = sprite;
    return image;
}

// Dark captions on the light button picture; scenes recolour the button's image (the shop marks
// the weapon on display red), which tints the picture.
inline constexpr Engine::Color kCaptionColor{0.1f, 0.12f, 0.18f, 1};
inline constexpr Engine::Color kModalDimColor{0, 0, 0, 0.5f};
inline constexpr const char* kButtonSprite = "UI/Button";
inline constexpr const char* kPanelSprite = "UI/Panel";

// A full-size picture behind a panel's content: the panel gets an image stretched over it.
inline Engine::Image& Backdrop(Engine::GameObject& panel, const char* sprite = kPanelSprite) {
    auto& image = panel.AddComponent<Engine::Image>();
    image.sprite = Engine::Resources::Load<Engine::Sprite>(sprite);
    return image;
}

// Makes a pop-up modal: its object covers the whole of its parent (or the screen, for a root) with
// a dim layer that takes every touch, so that nothing behind the pop-up can be pressed while it is
// up, as on a phone. The pop-up's fade dims the screen with it.
inline Engine::Image& ModalCover(Engine::GameObject& popup) {
    auto& rect = *popup.GetComponent<Engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.anchoredPosition = {};
    rect.sizeDelta = {};
    auto& dim = popup.AddComponent<Engine::Image>();
    dim.color = kModalDimColor;
    return dim;
}

// A button with a background image and, when `caption` is not empty, a child "Text".
inline Engine::Button& MakeButton(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                                  const std::string& caption, std::function<void()> onClick,
                                  Engine::Vector2 position = {}, Engine::Vector2 size = {240, 80}) {
    auto& object = Panel(world, name, &parent, position, size);
    object.AddComponent<Engine::Image>().sprite = Engine::Resources::Load<Engine::Sprite>(kButtonSprite);
    auto& button = object.AddComponent<Engine::Button>();
    if (!caption.empty()) {
        auto& label = Label(world, "Text", object, caption);
        label.color = kCaptionColor;
        label.fontSize = size.y < 70 ? 26 : 32;
        label.GetComponent<Engine::RectTransform>()->sizeDelta = size;
    }
    if (onClick) button.onClick.AddListener(Engine::ClickEvent::Listener(std::move(onClick)));
    return button;
}

// The label takes its text from the localisation table under `key` when it starts.
inline Engine::Text& Localized(Engine::Text& label, const char* key) {
    label.gameObject().AddComponent<Orsel::LocalizedText>().key = key;
    return label;
}
// The button's caption takes its text from the table.
inline Engine::Button& Localized(Engine::Button& button, const char* key) {
    if (auto* caption = button.GetComponentInChildren<Engine::Text>(true)) Localized(*caption, key);
    return button;
}

} // namespace UiBuilder
