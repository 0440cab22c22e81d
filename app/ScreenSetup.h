#pragma once
// What a host tells the engine about its screen: the canvas that fits the pixels, and the safe
// area (the whole screen, or what a simulated cut-out leaves of it).
#include "app/HostOptions.h"
#include "engine/render/UiRenderer.h"

Engine::CanvasFit ApplyScreen(int pixelWidth, int pixelHeight, const std::optional<ScreenInsets>& cutOut);
