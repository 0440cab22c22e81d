/*
 * Defines the contract between the manager and its back-ends: one typed method per kind of event,
 * plus TrackEvent for free-form names with optional parameters.
 */
#pragma once
// An analytics back-end as the analytics manager sees it.
#include "framework/core/Message.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orsel {

// Event parameters; null when absent.
using EventParams = std::shared_ptr<MessageData>;

// Every tracking method is pure, so a new one breaks each direct implementer until it is written;
// classes derived from BaseAnalyticsController can inherit a default added there.
class IAnalyticsController {
public:
    virtual ~IAnalyticsController() = default;
    virtual void TrackScreen(const std::string& screenName) = 0;
    virtual void TrackLogin(const std::string& socialNetwork) = 0;
    virtual void TrackInvite(std::int32_t amount, const std::string& socialNetwork) = 0;
    virtual void TrackShare(const std::string& socialNetwork) = 0;
    virtual void TrackLevelProgression(std::int32_t currentLevel) = 0;
    virtual void TrackMovesAdded() = 0;
    virtual void TrackObtainedCoins(const std::string& origin, std::int32_t coins) = 0;
    virtual void TrackRate(const std::string& origin) = 0;
    virtual void TrackShowRatePopup(const std::string& origin) = 0;
    // Receives the running count, not the number of ads in this call.
    virtual void TrackInterstitial(std::int32_t numAds) = 0;
    virtual void TrackRewardedVideo(std::int32_t numAds) = 0;
    // Check eventParams before use; the base class passes null.
    virtual void TrackEvent(const std::string& eventName, EventParams eventParams) = 0;
};

} // namespace Orsel
