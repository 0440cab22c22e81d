#pragma once
#include "app/HostOptions.h"

// Runs the game without a window at a fixed time step and returns the exit code that the
// application asked for.
int RunHeadless(const HostOptions& options);
