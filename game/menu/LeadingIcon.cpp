/*
 * Repeats the label's own text fit every late update and derives the icon's position from the
 * resulting width.
 */
#include "game/menu/LeadingIcon.h"

#include "engine/render/TextFitter.h"
#include "engine/ui/RectTransform.h"

void LeadingIcon::OnLateUpdate() {
    const Engine::Text* text = label.Get();
    auto* icon = GetComponent<Engine::RectTransform>();
    const auto* box = text ? text->GetComponent<Engine::RectTransform>() : nullptr;
    if (!icon || !box) return;
    const Engine::Vector2 size = box->sizeDelta;
    const auto& layout = Engine::TextFitter::Layout(text->text, text->font, text->fontSize, text->minFontSize,
                                                    text->bestFit, size.x, size.y, text->wrap);
    // Counts from the box's right edge: centre 0, width 200 and text 60 give 40; gap 10 and an
    // icon 20 wide put its centre at 20.
    const float textLeft = box->anchoredPosition.x + size.x / 2 - std::min(layout.width, size.x);
    icon->anchoredPosition.x = textLeft - gap - icon->sizeDelta.x / 2;
}
