#include "app/ScreenSetup.h"

#include "engine/core/Log.h"
#include "engine/ui/Screen.h"

#include <string>

Engine::CanvasFit ApplyScreen(int pixelWidth, int pixelHeight, const std::optional<ScreenInsets>& cutOut) {
    const Engine::CanvasFit fit = Engine::UiRenderer::Fit(pixelWidth, pixelHeight);
    Engine::Screen::SetSize(fit.width, fit.height, pixelWidth, pixelHeight);
    if (!cutOut) {
        Engine::Screen::ClearSafeArea();
        return fit;
    }
    const float w = static_cast<float>(pixelWidth), h = static_cast<float>(pixelHeight);
    const float left = static_cast<float>(cutOut->left), bottom = static_cast<float>(cutOut->bottom);
    const float width = w - left - static_cast<float>(cutOut->right);
    const float height = h - bottom - static_cast<float>(cutOut->top);
    // No phone's cut-out takes the whole screen: one that leaves nothing would squeeze every
    // control into an empty rectangle, so it is said and the whole screen is used instead.
    if (width <= 0 || height <= 0) {
        Engine::Log::Warning("Screen: the cut-out " + std::to_string(cutOut->left) + "," +
                             std::to_string(cutOut->top) + "," + std::to_string(cutOut->right) + "," +
                             std::to_string(cutOut->bottom) + " leaves nothing of the " +
                             std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) +
                             " screen; the whole screen is used");
        Engine::Screen::ClearSafeArea();
        return fit;
    }
    Engine::Screen::SetSafeArea({left, bottom, width, height});
    return fit;
}
