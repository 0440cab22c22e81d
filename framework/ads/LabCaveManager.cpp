/*
 * Starts the mediation SDK on joining and then relays between it and the game. A show request
 * stores its callback and names a zone; the SDK's show, close, error and reward reports pass
 * through Report, which picks the stored callback by ad type. Interstitials and rewarded videos
 * have one callback slot each, so a new request replaces the callback of the one before it.
 */
#include "framework/ads/LabCaveManager.h"

#include "engine/core/Log.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/ads/NotImplementedError.h"
#include "sdk/ads/AdMediation.h"

#include <cstdio>
#include <vector>

namespace Orsel {

namespace {
// snprintf cuts the text at the buffer's size rather than overrunning it; a size of 320 by 50
// gives "(320.0, 50.0)".
std::string SizeText(Engine::Vector2 size) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "(%.1f, %.1f)", size.x, size.y);
    return buffer;
}
} // namespace

const std::string& LabCaveManager::ZoneFor(InterstitialKind kind) const {
    const auto value = static_cast<std::int32_t>(kind);
    // Static, Video, Any and anything unknown play at the end of a level.
    if (value < 2 || value > 8) return zonesByKind[0];
    // Kinds 2 to 8 map to slots 1 to 7, so kind 5 reads slot 4. The range check above keeps the
    // index inside the eight entries.
    return zonesByKind[static_cast<std::size_t>(value - 1)];
}

void LabCaveManager::OnJoined() {
    auto* live = AdvertisementManager::Instance();
    auto* s = settings();
    // The live manager's switches decide when there is one; otherwise the settings do, and with
    // neither the format stays off.
    const bool interstitial = live ? live->EnableInterstitial() : s && s->enableInterstitial;
    const bool rewarded = live ? live->EnableRewardedVideo() : s && s->enableRewardedVideo;
    const bool banner = live ? live->EnableBanner() : s && s->enableBanner;
    std::vector<std::string> formats;
    if (interstitial) formats.emplace_back(Sdk::AdMediation::InterstitialFormat());
    if (rewarded) formats.emplace_back(Sdk::AdMediation::RewardedVideoFormat());
    if (banner) formats.emplace_back(Sdk::AdMediation::BannerFormat());
    // With every format off, the SDK is not initialised from here at all.
    if (formats.empty()) return;
    for (const auto& format : formats)
        Engine::Log::Info("LabCave format " + format, this);
    Sdk::AdMediation::Init(AppKeyAndroid(), this, formats);
    Sdk::AdMediation::SetLogging(s && s->activateLog);
}

bool LabCaveManager::isInterstitialReady() { return Sdk::AdMediation::IsInterstitialReady(); }
bool LabCaveManager::IsRewardedVideoReady() { return Sdk::AdMediation::IsRewardedVideoReady(); }
bool LabCaveManager::IsBannerReady() { return Sdk::AdMediation::IsBannerReady(); }

void LabCaveManager::ShowInterstitialByKind(InterstitialKind kind, InterstitialCallback resultCallback) {
    const std::string zone = ZoneFor(kind);
    // Stored before the SDK call, so that a report made during that call already finds it. It
    // stays in place after a report because one ad can send several.
    interstitialCallback = std::move(resultCallback);
    Sdk::AdMediation::ShowInterstitial(zone);
}

void LabCaveManager::ShowRewardedVideo(RewardedAdCallback resultCallback) {
    rewardedAdCallback = std::move(resultCallback);
    Sdk::AdMediation::ShowRewardedVideo(RewardedZone);
}

void LabCaveManager::ShowBanner(BannerPosition bannerPosition) {
    // Any position other than bottom goes to the top.
    const auto placement = bannerPosition == BannerPosition::bottom ? Sdk::BannerSettings::SmartBottom()
                                                                    : Sdk::BannerSettings::SmartTop();
    Sdk::AdMediation::ShowBanner(BannerZone, placement);
}

void LabCaveManager::HideBanner() { Sdk::AdMediation::HideBanner(); }

void LabCaveManager::ShowMediationTest() { Sdk::AdMediation::StartTestMode(AppKeyAndroid()); }

void LabCaveManager::ShowConsentWindow() { throw NotImplementedError("LabCaveManager.ShowConsentWindow"); }

// --- SDK reports

void LabCaveManager::Report(Sdk::AdType adType, AdResult result) {
    switch (adType) {
    case Sdk::AdType::Interstitial:
        if (!interstitialCallback.Empty()) interstitialCallback(result);
        break;
    case Sdk::AdType::RewardedVideo:
        // Type and amount are the same for every result, failures included, so the receiver must
        // go by the result to decide on a reward.
        if (!rewardedAdCallback.Empty()) rewardedAdCallback(result, RewardType, 1.0);
        break;
    case Sdk::AdType::Banner:
        break;
    }
}

void LabCaveManager::OnMediationInit(bool init) { isInitialized = init; }

void LabCaveManager::OnMediationLoaded(Sdk::AdType adType) {
    Engine::Log::Info(std::string("OnMediationLoaded ") + Sdk::ToString(adType), this);
}

void LabCaveManager::OnError(const std::string& description, Sdk::AdType adType, const std::string& zoneId) {
    Engine::Log::Info(zoneId + " OnError " + description + " " + Sdk::ToString(adType), this);
    // Tells the waiting caller that the request failed. A banner error ends in the log, since
    // Report has no callback for banners.
    Report(adType, AdResult::Failed);
}

void LabCaveManager::OnClick(Sdk::AdType, const std::string&, const std::string& zoneId) {
    Engine::Log::Info(zoneId + " OnClick", this);
}

void LabCaveManager::OnClose(Sdk::AdType adType, const std::string&, const std::string& zoneId) {
    Engine::Log::Info(zoneId + " OnClose", this);
    Report(adType, AdResult::Closed);
}

void LabCaveManager::OnShow(Sdk::AdType adType, const std::string& provider, const std::string& zoneId) {
    Engine::Log::Info(zoneId + " OnShow", this);
    if (adType == Sdk::AdType::Banner)
        Engine::Log::Info("Showing BANNER " + SizeText(Sdk::AdMediation::CurrentBannerSize()) + " | " +
                              provider + " | " + zoneId,
                          this);
    Report(adType, AdResult::Shown);
}

void LabCaveManager::OnReward(Sdk::AdType adType, const std::string&, const std::string& zoneId) {
    Engine::Log::Info(zoneId + " onReward", this);
    // Without this check, a reward report for an interstitial would reach the interstitial
    // callback as Rewarded.
    if (adType == Sdk::AdType::RewardedVideo) Report(adType, AdResult::Rewarded);
}

} // namespace Orsel
