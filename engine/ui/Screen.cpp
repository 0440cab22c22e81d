#include "engine/ui/Screen.h"

namespace Engine {
namespace {
int screenWidth = 1920;
int screenHeight = 1080;
Rect safe;
bool safeSet = false;
} // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
Rect Screen::safeArea() {
    return safeSet ? safe : Rect{0, 0, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
}
void Screen::SetSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
}
void Screen::SetSafeArea(Rect area) {
    safe = area;
    safeSet = true;
}

} // namespace Engine
