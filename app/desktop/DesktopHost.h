#pragma once
#include "app/HostOptions.h"

#include <optional>

// Whether a window can be opened here (a display is reachable).
bool DesktopAvailable();
// Runs the game in a window in real time, with drawing, sound, mouse, keyboard and touch, and
// returns the exit code that the application asked for; nothing when no window could be opened
// (the caller runs headless instead).
std::optional<int> RunDesktop(const HostOptions& options);
