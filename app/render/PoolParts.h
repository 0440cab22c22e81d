#pragma once
// Runs the parts of one piece of work on the process's thread pool and the calling thread
// together: each takes the next part not yet begun until none is left, and the call returns once
// every part has run. The caller never waits for a worker to start: if none comes, it runs every
// part itself.
#include <functional>

// At most `helpers` workers of the pool join in (fewer when the pool is smaller).
void RunPartsOnPool(int parts, int helpers, const std::function<void(int part)>& work);
