#pragma once
// Runs the parts of one piece of work on the process's thread pool and the calling thread
// together: each takes the next part not yet begun until none is left, and the call returns once
// every part has run. The caller never waits for a worker to start: if none comes, it runs every
// part itself.
#include <functional>

void RunPartsOnPool(int parts, const std::function<void(int part)>& work);
