/*
 * Forwards analytics events to the social SDK, mostly through TrackEvent, which logs them with a
 * fixed value of 1. On start it checks that the provider is listed in the settings, then activates
 * the SDK, initialising it first if needed. Unlike the base class, it sends details such as screen
 * and origin as parameters instead of building them into the name.
 */
#include "framework/analytics/FacebookAnalyticsController.h"

#include "engine/core/Log.h"
#include "framework/analytics/AnalyticsManager.h"
#include "sdk/social/SocialSdk.h"

namespace Orsel {

namespace {
EventParams Params(std::initializer_list<std::pair<const std::string, std::any>> values) {
    return std::make_shared<MessageData>(values);
}
} // namespace

OrselSettings* FacebookAnalyticsController::settings() const {
    // The search goes up through the parents; with no manager found the result is null, which
    // Order handles.
    auto* manager = GetComponentInParent<AnalyticsManager>();
    return manager ? manager->ResolveSettings() : nullptr;
}

int FacebookAnalyticsController::Order() const {
    auto* s = settings();
    // Missing settings give -1 as well, so they count as "not listed".
    return s ? s->OrderOf(AnalyticsProviders::Facebook) : -1;
}

void FacebookAnalyticsController::OnStart() {
    // Must come before the SDK calls: an unlisted provider switches off its whole object and
    // neither initialises nor activates the SDK here.
    if (Order() < 0) {
        gameObject().SetActive(false);
        return;
    }
    // Other code may have initialised the SDK already; then only the activation remains to be
    // done.
    if (Sdk::SocialSdk::IsInitialized()) {
        Sdk::SocialSdk::ActivateApp();
        return;
    }
    // Activation waits for the callback, since initialisation may finish later. The log line below
    // marks the request, not its completion.
    Sdk::SocialSdk::Init([] { Sdk::SocialSdk::ActivateApp(); }, [](bool) {});
    Engine::Log::Info(InitializeLine, this);
}

void FacebookAnalyticsController::TrackEvent(const std::string& eventName, EventParams eventParams) {
    // The shared pointer keeps the parameters alive during the call; absent parameters arrive as a
    // null pointer.
    Sdk::SocialSdk::LogAppEvent(eventName, 1.0f, eventParams.get());
}

void FacebookAnalyticsController::TrackScreen(const std::string& screenName) {
    TrackEvent(Event::Show(), Params({{"screenName", screenName}}));
}
void FacebookAnalyticsController::TrackLogin(const std::string&) { TrackEvent(Event::Login(), nullptr); }
void FacebookAnalyticsController::TrackInvite(std::int32_t amount, const std::string&) {
    // Bypasses TrackEvent because the amount travels as the event's value: 5 invitations log 5.0,
    // where TrackEvent would log 1.
    Sdk::SocialSdk::LogAppEvent("Friends_Invited", static_cast<float>(amount), nullptr);
}
void FacebookAnalyticsController::TrackShare(const std::string&) { TrackEvent(Event::Share(), nullptr); }
void FacebookAnalyticsController::TrackLevelProgression(std::int32_t currentLevel) {
    TrackEvent("Progress_Level_" + std::to_string(currentLevel), nullptr);
}
void FacebookAnalyticsController::TrackMovesAdded() { TrackEvent(Event::AddMoves(), nullptr); }
void FacebookAnalyticsController::TrackObtainedCoins(const std::string& origin, std::int32_t coins) {
    // The coins are stored as std::int32_t inside std::any, so a reader must cast to exactly that
    // type.
    TrackEvent(Event::CoinsAdded(), Params({{"origin", origin}, {"coins", coins}}));
}
void FacebookAnalyticsController::TrackRate(const std::string& origin) {
    TrackEvent(Event::Rated(), Params({{"origin", origin}}));
}
void FacebookAnalyticsController::TrackShowRatePopup(const std::string&) {
    TrackEvent("Rate_Popup", nullptr);
}
void FacebookAnalyticsController::TrackInterstitial(std::int32_t numAds) {
    TrackEvent("Ads_Interstitial_" + std::to_string(numAds), nullptr);
}
void FacebookAnalyticsController::TrackRewardedVideo(std::int32_t numAds) {
    TrackEvent("Ads_Rewarded_" + std::to_string(numAds), nullptr);
}

} // namespace Orsel
