#include "engine/ui/Screen.h"

#include "engine/core/EngineContext.h"

namespace Engine {
namespace {
struct ScreenState : ContextPart {
    int width = 1920;
    int height = 1080;
    Rect safe;
    bool safeSet = false;
};
ScreenState& State() { return EngineContext::Current().Part<ScreenState>(EngineContext::Slot::Screen); }
} // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
Rect Screen::safeArea() {
    const auto& s = State();
    return s.safeSet ? s.safe : Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}
void Screen::SetSize(int width, int height) {
    State().width = width;
    State().height = height;
}
void Screen::SetSafeArea(Rect area) {
    State().safe = area;
    State().safeSet = true;
}

} // namespace Engine
