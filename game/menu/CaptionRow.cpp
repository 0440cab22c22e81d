/*
 * Works in two passes every late update: the first fits each caption that has text and a box,
 * starting from `largest`, and the second writes the smallest result to all.
 */
#include "game/menu/CaptionRow.h"

#include "engine/render/TextFitter.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

void CaptionRow::OnLateUpdate() {
    // Kept after the first reading, because the last loop overwrites fontSize: measured afresh,
    // the row could shrink but not grow back.
    if (largest <= 0)
        for (const auto& caption : captions)
            if (const Engine::Text* text = caption.Get()) largest = std::max(largest, text->fontSize);
    // Every caption's own fit from the row's largest size; the row takes the smallest of them.
    int shared = largest;
    for (const auto& caption : captions) {
        const Engine::Text* text = caption.Get();
        const auto* box = text ? text->GetComponent<Engine::RectTransform>() : nullptr;
        if (!box || text->text.empty()) continue;
        const Engine::Rect r = box->ScreenRect();
        shared =
            std::min(shared, Engine::TextFitter::Layout(text->text, text->font, largest, text->minFontSize,
                                                        text->bestFit, r.width, r.height, text->wrap)
                                 .size);
    }
    // With 18 shared, a caption whose minimum is 20 stays at 20.
    for (const auto& caption : captions)
        if (Engine::Text* text = caption.Get()) text->fontSize = std::max(shared, text->minFontSize);
}
