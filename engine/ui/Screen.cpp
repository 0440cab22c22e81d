/*
 * Keeps the screen measures of the current engine context and answers queries from them. Accessors
 * and setters alike go through State(), so a value set under one context is read back under that
 * same context. Setters store what they are given without checking it.
 */
#include "engine/ui/Screen.h"

#include "engine/core/EngineContext.h"

namespace Engine {
namespace {
struct ScreenState : ContextPart {
    int width = 1920;
    int height = 1080;
    int pixelWidth = 1920;
    int pixelHeight = 1080;
    Rect safe;
    bool safeSet = false;
};
ScreenState& State() { return EngineContext::Current().Part<ScreenState>(EngineContext::Slot::Screen); }
} // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
int Screen::pixelWidth() { return State().pixelWidth; }
int Screen::pixelHeight() { return State().pixelHeight; }
Rect Screen::safeArea() {
    const auto& s = State();
    // Worked out on each call, so while no area is set a later SetSize changes the answer.
    return s.safeSet ? s.safe
                     : Rect{0, 0, static_cast<float>(s.pixelWidth), static_cast<float>(s.pixelHeight)};
}
void Screen::SetSize(int width, int height) { SetSize(width, height, width, height); }
void Screen::SetSize(int width, int height, int pixelWidth, int pixelHeight) {
    auto& s = State();
    s.width = width;
    s.height = height;
    s.pixelWidth = pixelWidth;
    s.pixelHeight = pixelHeight;
}
void Screen::SetSafeArea(Rect area) {
    State().safe = area;
    State().safeSet = true;
}
// The old rectangle stays in `safe`, unread until SetSafeArea replaces it.
void Screen::ClearSafeArea() { State().safeSet = false; }

} // namespace Engine
