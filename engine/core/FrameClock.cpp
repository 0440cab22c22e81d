#include "engine/core/FrameClock.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>

namespace Engine {

bool FrameClock::SetTimeScale(float scale) {
    // A negative scale would run delays backwards and a non-finite one poisons game time for good.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("Time scale " + std::to_string(scale) + " refused; it stays " +
                     std::to_string(timeScale_));
        return false;
    }
    timeScale_ = scale;
    return true;
}

} // namespace Engine
