#pragma once
// How the ad mediation stand-in behaves: per format, how long a load takes, how likely it fills
// and when an empty load is tried again; how long ads play; the banner's size. Read from the
// data asset "Sdk/AdMediation"; a missing or damaged file gives the defaults below.
#include "engine/core/Resources.h"

#include <string>

namespace Sdk {

struct AdFormatConfig {
    float loadDelaySeconds = 2.0f;
    float fillProbability = 1.0f; // 0..1
    float retrySeconds = 5.0f;    // after an empty load
};

class AdMediationConfig : public Engine::Asset {
public:
    static constexpr const char* TypeName = "AdMediationConfig";
    static constexpr const char* kResource = "Sdk/AdMediation";
    static std::unique_ptr<AdMediationConfig> FromJson(const nlohmann::json& json, const std::string& path);
    // The shipped configuration, or the defaults when it cannot be read.
    static const AdMediationConfig& Current();

    AdFormatConfig interstitial;
    AdFormatConfig rewardedVideo;
    AdFormatConfig banner;
    float interstitialSeconds = 5.0f;
    float rewardedVideoSeconds = 15.0f;
    std::string provider = "SimulatedNetwork";
    float bannerWidth = 320.0f;
    float bannerHeight = 50.0f;
};

} // namespace Sdk
