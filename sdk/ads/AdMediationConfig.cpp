/*
 * Turns the JSON asset into settings by starting from a default object, reading fields over it and
 * then limiting the times and probabilities. The ad code asks Current for the result each time it
 * needs a value, so it keeps no copy of the settings itself.
 */
#include "sdk/ads/AdMediationConfig.h"

#include "engine/core/AssetFields.h"
#include "engine/core/Log.h"
#include "sdk/SdkFolder.h"

#include <algorithm>

namespace Sdk {

namespace {
void ReadFormat(const Engine::AssetFields& config, const char* key, AdFormatConfig& format) {
    auto it = config.Json().find(key);
    // An absent or null section keeps the defaults without a complaint; one of the wrong kind is
    // reported and also keeps them.
    if (it == config.Json().end() || it->is_null()) return;
    if (!it->is_object()) return config.Unusable(key);
    const Engine::AssetFields fields(*it, "AdMediationConfig " + std::string(key));
    fields.Read("loadDelaySeconds", format.loadDelaySeconds);
    fields.Read("fillProbability", format.fillProbability);
    fields.Read("retrySeconds", format.retrySeconds);
    // Negative delays would make the stand-in spin; probabilities outside 0..1 mean nothing.
    format.loadDelaySeconds = std::max(0.0f, format.loadDelaySeconds);
    // The floor is above 0 because a retry time of 0 would decide an empty load again on every
    // tick.
    format.retrySeconds = std::max(0.1f, format.retrySeconds);
    format.fillProbability = std::clamp(format.fillProbability, 0.0f, 1.0f);
}
} // namespace

std::unique_ptr<AdMediationConfig> AdMediationConfig::FromJson(const nlohmann::json& json,
                                                               const std::string& path) {
    auto config = std::make_unique<AdMediationConfig>();
    const Engine::AssetFields fields(json, "AdMediationConfig " + path);
    ReadFormat(fields, "interstitial", config->interstitial);
    ReadFormat(fields, "rewardedVideo", config->rewardedVideo);
    ReadFormat(fields, "banner", config->banner);
    fields.Read("interstitialSeconds", config->interstitialSeconds);
    fields.Read("rewardedVideoSeconds", config->rewardedVideoSeconds);
    fields.Read("provider", config->provider);
    fields.Read("bannerWidth", config->bannerWidth);
    fields.Read("bannerHeight", config->bannerHeight);
    config->interstitialSeconds = std::max(0.0f, config->interstitialSeconds);
    config->rewardedVideoSeconds = std::max(0.0f, config->rewardedVideoSeconds);
    return config;
}

// The fallback is static so that the returned reference stays valid after the call.
const AdMediationConfig& AdMediationConfig::Current() {
    if (const auto* loaded = SdkSettings<AdMediationConfig>(kResource)) return *loaded;
    static const AdMediationConfig defaults;
    return defaults;
}

} // namespace Sdk
