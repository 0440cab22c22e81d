#pragma once
// Results, placements and callbacks of advertising requests.
#include "engine/core/Delegate.h"

#include <cstdint>
#include <string>

namespace Orsel {

enum class AdResult : std::int32_t {
    Finished = 0,
    Skipped = 1,
    Failed = 2,
    NotReady = 3,
    Closed = 4,
    Rewarded = 5,
    Shown = 6,
};

enum class InterstitialKind : std::int32_t {
    Static = 0,
    Video = 1,
    PauseZone = 2,
    WinZone = 3,
    LoseZone = 4,
    StartLevelZone = 5,
    OnNewGameZone = 6,
    OnMainMenu = 7,
    OnLevelUP = 8,
    Any = 9,
};

const char* ToString(AdResult result);

// An empty chain means that nobody is told.
using InterstitialCallback = Engine::MulticastDelegate<void(AdResult)>;
// result, the reward's currency name, the amount.
using RewardedAdCallback = Engine::MulticastDelegate<void(AdResult, const std::string&, double)>;

} // namespace Orsel
