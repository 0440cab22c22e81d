#pragma once
#include "app/HostOptions.h"

// Whether a window can be opened here (a display is reachable).
bool DesktopAvailable();
// Runs the game in a window in real time, with drawing, sound, mouse, keyboard and touch, and
// returns the exit code that the application asked for; 2, after one line saying to pass
// --headless, when no window could be opened.
int RunDesktop(const HostOptions& options);
