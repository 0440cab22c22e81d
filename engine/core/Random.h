#pragma once
// The random source of the game, part of the engine's context and seeded by the host so that runs
// can be repeated; a new context starts from the same default seed.
#include <random>

namespace Engine {

class Random {
public:
    static void Seed(unsigned seed) { Generator().seed(seed); }
    // Uniform in [min, max).
    static float Range(float min, float max) {
        return max <= min ? min : std::uniform_real_distribution<float>(min, max)(Generator());
    }
    // Uniform in [min, max).
    static int Range(int min, int max) {
        return max <= min ? min : std::uniform_int_distribution<int>(min, max - 1)(Generator());
    }
    static float value() { return Range(0.0f, 1.0f); }
    static std::mt19937& Generator();
};

} // namespace Engine
