/*
 * Keeps one generator in each engine context, so contexts draw separate sequences, starting from
 * seed 5489.
 */
#include "engine/core/Random.h"

#include "engine/core/EngineContext.h"

namespace Engine {
namespace {
struct RandomState : ContextPart {
    std::mt19937 generator{5489u};
};
} // namespace

std::mt19937& Random::Generator() {
    return EngineContext::Current().Part<RandomState>(EngineContext::Slot::Random).generator;
}

} // namespace Engine
