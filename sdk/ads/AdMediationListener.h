#pragma once
// What the ad mediation stand-in reports to the game, always on the main thread.
#include <string>

namespace Sdk {

// The SDK's ad types as it reports them.
enum class AdType { Banner = 0, Interstitial = 1, RewardedVideo = 3 };
const char* ToString(AdType type);

class AdMediationListener {
public:
    virtual ~AdMediationListener() = default;
    virtual void OnMediationInit(bool init) = 0;
    virtual void OnMediationLoaded(AdType adType) = 0;
    virtual void OnError(const std::string& description, AdType adType, const std::string& zoneId) = 0;
    virtual void OnClick(AdType adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnClose(AdType adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnShow(AdType adType, const std::string& provider, const std::string& zoneId) = 0;
    virtual void OnReward(AdType adType, const std::string& provider, const std::string& zoneId) = 0;
};

} // namespace Sdk
