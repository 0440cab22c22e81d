#pragma once
#include "app/HostOptions.h"

class SessionReplay;

// Runs the game without a window at a fixed time step and returns the exit code that the
// application asked for. With a replay, the frames, their steps and their inputs are the
// recording's, and the run ends after its last frame (as the recorded session ended).
int RunHeadless(const HostOptions& options, SessionReplay* replay = nullptr);
