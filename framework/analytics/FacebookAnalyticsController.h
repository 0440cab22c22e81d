#pragma once
// Sends analytics as app events of the social network SDK, under its own names and parameters.
#include "framework/analytics/BaseAnalyticsController.h"
#include "framework/core/OrselSettings.h"

namespace Orsel {

class FacebookAnalyticsController : public BaseAnalyticsController {
public:
    static constexpr const char* InitializeLine = "Initialize Facebook from Analytics";

    OrselSettings* settings() const;
    // Position of Facebook among the analytics providers, -1 when not listed.
    int Order() const;

    void OnStart() override;

    void TrackScreen(const std::string& screenName) override;
    void TrackLogin(const std::string& socialNetwork) override;
    void TrackInvite(std::int32_t amount, const std::string& socialNetwork) override;
    void TrackShare(const std::string& socialNetwork) override;
    void TrackLevelProgression(std::int32_t currentLevel) override;
    void TrackMovesAdded() override;
    void TrackObtainedCoins(const std::string& origin, std::int32_t coins) override;
    void TrackRate(const std::string& origin) override;
    void TrackShowRatePopup(const std::string& origin) override;
    void TrackInterstitial(std::int32_t numAds) override;
    void TrackRewardedVideo(std::int32_t numAds) override;
    void TrackEvent(const std::string& eventName, EventParams eventParams) override;
};

} // namespace Orsel
