#pragma once
// The process-wide random source of the game, seeded by the host so that runs can be repeated.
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
    static std::mt19937& Generator() {
        static std::mt19937 generator{5489u};
        return generator;
    }
};

} // namespace Engine
