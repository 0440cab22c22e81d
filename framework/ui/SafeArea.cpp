/*
 * Places a panel by turning a pixel rectangle into anchors. OnCreate finds the RectTransform and
 * calls Refresh, which asks GetSafeArea for the rectangle and hands it to ApplySafeArea when it
 * differs from LastSafeArea. That field starts as all zeros, so an empty area at the origin leaves
 * the panel as it was laid out.
 */
#include "framework/ui/SafeArea.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <sstream>

namespace Orsel {
namespace {
// Writes the values over "{0}", "{1}", ... of the pattern.
std::string Format(const std::string& pattern, const std::vector<std::string>& values) {
    std::string out = pattern;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        if (const auto at = out.find(mark); at != std::string::npos) out.replace(at, mark.size(), values[i]);
    }
    return out;
}
std::string Number(float value) {
    // A stream prints 102 as "102", where std::to_string would give "102.000000".
    std::ostringstream text;
    text << value;
    return text.str();
}
} // namespace

void SafeArea::OnCreate() {
    Panel = GetComponent<Engine::RectTransform>();
    if (!Panel) {
        Engine::Log::Error("SafeArea: " + gameObject().Name() + " has no RectTransform to fit", this);
        return;
    }
    Refresh();
}

Engine::Rect SafeArea::GetSafeArea() const {
    if (Sim != SimDevice::iPhoneX || !Engine::Application::isDebugBuild()) return Engine::Screen::safeArea();
    const float width = static_cast<float>(Engine::Screen::pixelWidth());
    const float height = static_cast<float>(Engine::Screen::pixelHeight());
    // On a 1125 by 2436 portrait screen this gives y 102 and height 2202; a square screen counts
    // as landscape.
    const Engine::Rect n = height > width ? NSA_iPhoneX[0] : NSA_iPhoneX[1];
    return {n.x * width, n.y * height, n.width * width, n.height * height};
}

void SafeArea::Refresh() {
    const Engine::Rect area = GetSafeArea();
    const Engine::Rect& last = LastSafeArea;
    if (area.x != last.x || area.y != last.y || area.width != last.width || area.height != last.height)
        ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(Engine::Rect r) {
    LastSafeArea = r;
    // The safe area comes in the screen's pixels; the anchors are fractions of the screen, so they
    // place the panel alike in the canvas's units.
    const float width = static_cast<float>(Engine::Screen::pixelWidth());
    const float height = static_cast<float>(Engine::Screen::pixelHeight());
    // A screen without a size would make the divisions below meaningless.
    if (width <= 0 || height <= 0) return;
    // For y 102 and height 2202 on a screen 2436 high, the anchors run from about 0.042 to 0.946.
    Engine::Vector2 anchorMin{r.x / width, r.y / height};
    const Engine::Vector2 anchorMax{(r.x + r.width) / width, (r.y + r.height) / height};
    if (isBottomPanel) anchorMin = {anchorMin.x, 0};
    Panel->anchorMin = anchorMin;
    Panel->anchorMax = anchorMax;
    // Zero offsets put the panel's edges exactly on its anchors, whatever margins it was laid out
    // with.
    Panel->SetOffsetMin({0, 0});
    Panel->SetOffsetMax({0, 0});
    Engine::Log::Info(Format(AppliedLog, {gameObject().Name(), Number(r.x), Number(r.y), Number(r.width),
                                          Number(r.height), Number(width), Number(height)}),
                      this);
}

} // namespace Orsel
