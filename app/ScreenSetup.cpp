#include "app/ScreenSetup.h"

#include "engine/ui/Screen.h"

#include <algorithm>

Engine::CanvasFit ApplyScreen(int pixelWidth, int pixelHeight, const std::optional<ScreenInsets>& cutOut) {
    const Engine::CanvasFit fit = Engine::UiRenderer::Fit(pixelWidth, pixelHeight);
    Engine::Screen::SetSize(fit.width, fit.height, pixelWidth, pixelHeight);
    if (!cutOut) {
        Engine::Screen::ClearSafeArea();
        return fit;
    }
    // Insets wider than the screen leave an empty safe area at the screen's middle, never a
    // rectangle of negative size.
    const float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    const float left = std::min(static_cast<float>(cutOut->left), w);
    const float bottom = std::min(static_cast<float>(cutOut->bottom), h);
    const float width = std::max(0.0f, w - left - static_cast<float>(cutOut->right));
    const float height = std::max(0.0f, h - bottom - static_cast<float>(cutOut->top));
    Engine::Screen::SetSafeArea({left, bottom, width, height});
    return fit;
}
