/*
 * Every draw advances one shared generator, so an extra draw anywhere shifts all later results.
 */
#include "sdk/SdkRandom.h"

namespace Sdk {

std::mt19937& RandomEngine() {
    static std::mt19937 engine(kDefaultRandomSeed);
    return engine;
}

void SetRandomSeed(unsigned seed) { RandomEngine().seed(seed); }

double RandomUnit() { return std::uniform_real_distribution<double>(0.0, 1.0)(RandomEngine()); }

int RandomIndex(int count) {
    if (count <= 0) return 0;
    // Both bounds are inclusive: a count of 3 gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(0, count - 1)(RandomEngine());
}

} // namespace Sdk
