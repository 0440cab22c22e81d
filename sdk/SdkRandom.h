#pragma once
// One random source for every platform stand-in, so that a host seed makes fills, pop-ups and the
// like repeat exactly from run to run.
#include <random>

namespace Sdk {

// A fixed default keeps unseeded headless runs deterministic too.
constexpr unsigned kDefaultRandomSeed = 20240613u;

void SetRandomSeed(unsigned seed);
std::mt19937& RandomEngine();
// Uniform in [0, 1).
double RandomUnit();
// Uniform in [0, count); 0 when count is 0 or less.
int RandomIndex(int count);

} // namespace Sdk
