/*
 * Keeps a running average of the frame time in the update step and writes it as one line of text
 * in the late update, into a label that is found or added at creation.
 */
#include "game/controls/FPSDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <cmath>
#include <cstdio>

void FPSDisplay::Format(float smoothed, std::string& out) {
    const double ms = smoothed * 1000.0;
    const double fps = smoothed > 0 ? 1.0 / smoothed : 0.0;
    char line[64];
    std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", ms, fps);
    out.assign(line); // reuses the text's storage: no allocation once the line has its length
}

void FPSDisplay::OnCreate() {
    label_ = GetComponent<Engine::Text>();
    if (!label_) label_ = &gameObject().AddComponent<Engine::Text>();
    label_->raycastTarget = false;
}

void FPSDisplay::OnUpdate() { deltaTime += (Engine::Time::deltaTime() - deltaTime) * 0.1f; }

void FPSDisplay::OnLateUpdate() {
    auto* label = label_.Get();
    if (!label) return;
    const int width = Engine::Screen::width();
    // Integer arithmetic: a height of 1080 gives 2160 / 100 = 21.
    const int size = Engine::Screen::height() * 2 / 100;
    if (auto* rect = GetComponent<Engine::RectTransform>()) {
        rect->anchorMin = rect->anchorMax = rect->pivot = {0, 1}; // the screen's top left corner
        rect->anchoredPosition = {};
        rect->sizeDelta = {static_cast<float>(width), static_cast<float>(size)};
    }
    label->fontSize = size;
    label->color = Engine::Color{0, 0, 0.5f, 1};
    label->alignment = Engine::TextAlignment::Left;
    Format(deltaTime, label->text);
}
