#pragma once
// Small helpers for composing UI in scene builders: every UI object gets a rectangle transform.
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/services/LocalizedText.h"
#include "game/menu/CaptionRow.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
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

// Makes the object cover its parent (or the screen, for a root).
inline Engine::GameObject& Stretch(Engine::GameObject& object) {
    auto& rect = *object.GetComponent<Engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.anchoredPosition = {};
    rect.sizeDelta = {};
    return object;
}

// Pins the object to a corner or an edge's middle of its parent (`anchor` 0, 0.5 or 1 on each axis),
// `inset` units from it; a middle keeps the object centred on that axis.
inline Engine::GameObject& Pin(Engine::GameObject& object, Engine::Vector2 anchor, Engine::Vector2 inset) {
    auto& rect = *object.GetComponent<Engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = {(0.5f - anchor.x) * 2 * (inset.x + rect.sizeDelta.x / 2),
                             (0.5f - anchor.y) * 2 * (inset.y + rect.sizeDelta.y / 2)};
    return object;
}

// The smallest size a label shrinks to before it would break a word.
inline constexpr int kSmallestFontSize = 14;
// Room kept between a caption and its button's border.
inline constexpr Engine::Vector2 kCaptionMargin{20, 10};

inline Engine::Text& Label(Engine::World& world, const std::string& name, Engine::GameObject& parent,
                           const std::string& text, Engine::Vector2 position = {}, int fontSize = 32) {
    auto& object = Panel(world, name, &parent, position, {300, 60});
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    // Every language's words must fit: a label shrinks rather than overflow or split a word.
    label.bestFit = true;
    label.minFontSize = std::min(fontSize, kSmallestFontSize);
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
inline constexpr const char* kCoinSprite = "UI/Coin";

// A full-size picture behind a panel's content: the panel gets an image over it, a frame drawn
// sliced (corners at their size) when the picture has a border.
inline Engine::Image& Backdrop(Engine::GameObject& panel, const char* sprite = kPanelSprite) {
    auto& image = panel.AddComponent<Engine::Image>();
    image.sprite = Engine::Resources::Require<Engine::Sprite>(sprite);
    image.type = Engine::ImageType::Sliced;
    return image;
}

// A window's frame as the first child of a full-screen panel: the panel's own texts and buttons
// are drawn over it.
inline Engine::Image& Frame(Engine::World& world, Engine::GameObject& panel, Engine::Vector2 size,
                            const char* name = "Frame") {
    auto& frame = Panel(world, name, &panel, {}, size);
    auto& image = Backdrop(frame);
    image.raycastTarget = false;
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
    auto& image = object.AddComponent<Engine::Image>();
    image.sprite = Engine::Resources::Require<Engine::Sprite>(kButtonSprite);
    image.type = Engine::ImageType::Sliced;
    auto& button = object.AddComponent<Engine::Button>();
    if (!caption.empty()) {
        auto& label = Label(world, "Text", object, caption, {}, size.y < 70 ? 26 : 32);
        label.color = kCaptionColor;
        // A caption reads as one line: a long word pair shrinks rather than wraps.
        label.wrap = false;
        // The caption keeps clear of the border; its rectangle follows the button's size.
        Stretch(label.gameObject());
        auto& rect = *label.GetComponent<Engine::RectTransform>();
        rect.sizeDelta = {-2 * kCaptionMargin.x, -2 * kCaptionMargin.y};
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

// The buttons' captions at one size, the largest at which each fits, so a row of buttons reads as
// one in every language; `holder` (the buttons' window) keeps them so.
inline void OneCaptionSize(Engine::GameObject& holder, std::initializer_list<Engine::Button*> buttons) {
    auto& row = holder.AddComponent<CaptionRow>();
    for (auto* button : buttons)
        if (auto* caption = button->GetComponentInChildren<Engine::Text>(true))
            row.captions.emplace_back(caption);
}

} // namespace UiBuilder
