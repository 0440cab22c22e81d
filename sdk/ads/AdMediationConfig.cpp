#include "sdk/ads/AdMediationConfig.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Sdk {

namespace {
void ReadFormat(const nlohmann::json& json, const char* key, AdFormatConfig& format) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_object()) return;
    Engine::ReadField(*it, "loadDelaySeconds", format.loadDelaySeconds);
    Engine::ReadField(*it, "fillProbability", format.fillProbability);
    Engine::ReadField(*it, "retrySeconds", format.retrySeconds);
    // Negative delays would make the stand-in spin; probabilities outside 0..1 mean nothing.
    format.loadDelaySeconds = std::max(0.0f, format.loadDelaySeconds);
    format.retrySeconds = std::max(0.1f, format.retrySeconds);
    format.fillProbability = std::clamp(format.fillProbability, 0.0f, 1.0f);
}
} // namespace

std::unique_ptr<AdMediationConfig> AdMediationConfig::FromJson(const nlohmann::json& json,
                                                               const std::string&) {
    auto config = std::make_unique<AdMediationConfig>();
    ReadFormat(json, "interstitial", config->interstitial);
    ReadFormat(json, "rewardedVideo", config->rewardedVideo);
    ReadFormat(json, "banner", config->banner);
    Engine::ReadField(json, "interstitialSeconds", config->interstitialSeconds);
    Engine::ReadField(json, "rewardedVideoSeconds", config->rewardedVideoSeconds);
    Engine::ReadField(json, "provider", config->provider);
    Engine::ReadField(json, "bannerWidth", config->bannerWidth);
    Engine::ReadField(json, "bannerHeight", config->bannerHeight);
    config->interstitialSeconds = std::max(0.0f, config->interstitialSeconds);
    config->rewardedVideoSeconds = std::max(0.0f, config->rewardedVideoSeconds);
    return config;
}

const AdMediationConfig& AdMediationConfig::Current() {
    if (const auto* loaded = Engine::Resources::Load<AdMediationConfig>(kResource)) return *loaded;
    static const AdMediationConfig defaults;
    return defaults;
}

} // namespace Sdk
