/*
 * Turns typed analytics calls into flat event names and passes them to the virtual TrackEvent. A
 * back-end that overrides only TrackEvent therefore receives every event, while one that needs
 * parameters overrides the typed methods too. Registration with the manager happens once, on
 * creation.
 */
#include "framework/analytics/BaseAnalyticsController.h"

#include "framework/analytics/AnalyticsManager.h"

namespace Orsel {

// The function-local static is built on first use, so a name is ready even when asked for during
// static initialisation, and the returned reference stays valid afterwards.
#define ORSEL_EVENT_NAME(Name, Text)                                                                         \
    const std::string& BaseAnalyticsController::Event::Name() {                                              \
        static const std::string text = Text;                                                                \
        return text;                                                                                         \
    }
// The text is what services see, and it can differ from the function name: Invite() yields
// "Invitation" and AddMoves() yields "Moves_Added".
ORSEL_EVENT_NAME(Show, "Show")
ORSEL_EVENT_NAME(Login, "Login")
ORSEL_EVENT_NAME(Invite, "Invitation")
ORSEL_EVENT_NAME(Share, "Share")
ORSEL_EVENT_NAME(LevelCompleted, "Level_Completed")
ORSEL_EVENT_NAME(AddMoves, "Moves_Added")
ORSEL_EVENT_NAME(RateShown, "Rate_Shown")
ORSEL_EVENT_NAME(RateDeclined, "Rate_Declined")
ORSEL_EVENT_NAME(Rated, "Rated")
ORSEL_EVENT_NAME(VideoReward, "Video_Reward")
ORSEL_EVENT_NAME(Interstitial, "Interstitial")
ORSEL_EVENT_NAME(CoinsAdded, "Coins_Added")
#undef ORSEL_EVENT_NAME

std::string BaseAnalyticsController::Underscored(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c == ' ') c = '_';
    return out;
}

void BaseAnalyticsController::OnCreate() {
    // Exactly once in the back-end's life, even if the engine were to create it again.
    if (registered_) return;
    // Without a manager on this object the flag stays false, so a later creation may still
    // register.
    if (auto* manager = GetComponent<AnalyticsManager>()) {
        manager->RegisterAnalyticsController(this);
        registered_ = true;
    }
}

void BaseAnalyticsController::TrackScreen(const std::string& screenName) {
    // "Main Menu" becomes "Show_Main_Menu". Parameters are null throughout this class, so whatever
    // matters has to be in the name.
    TrackEvent(Event::Show() + "_" + Underscored(screenName), nullptr);
}
void BaseAnalyticsController::TrackLogin(const std::string& socialNetwork) {
    TrackEvent(Event::Login() + "_" + Underscored(socialNetwork), nullptr);
}
// The amount is dropped; only the network reaches the name.
void BaseAnalyticsController::TrackInvite(std::int32_t, const std::string& socialNetwork) {
    TrackEvent(Event::Invite() + "_" + Underscored(socialNetwork), nullptr);
}
void BaseAnalyticsController::TrackShare(const std::string& socialNetwork) {
    TrackEvent(Event::Share() + "_" + Underscored(socialNetwork), nullptr);
}
// The level is dropped, so each reported level gives the same "Level_Completed".
void BaseAnalyticsController::TrackLevelProgression(std::int32_t) {
    TrackEvent(Event::LevelCompleted(), nullptr);
}
void BaseAnalyticsController::TrackMovesAdded() { TrackEvent(Event::AddMoves(), nullptr); }
void BaseAnalyticsController::TrackObtainedCoins(const std::string&, std::int32_t) {
    TrackEvent(Event::CoinsAdded(), nullptr);
}
void BaseAnalyticsController::TrackRate(const std::string&) { TrackEvent(Event::Rated(), nullptr); }
void BaseAnalyticsController::TrackShowRatePopup(const std::string&) {
    TrackEvent(Event::RateShown(), nullptr);
}
// The count is part of the name: 200 gives "Interstitial_200", a separate event per milestone.
void BaseAnalyticsController::TrackInterstitial(std::int32_t numAds) {
    TrackEvent(Event::Interstitial() + "_" + std::to_string(numAds), nullptr);
}
void BaseAnalyticsController::TrackRewardedVideo(std::int32_t numAds) {
    TrackEvent(Event::VideoReward() + "_" + std::to_string(numAds), nullptr);
}
void BaseAnalyticsController::TrackEvent(const std::string&, EventParams) {}

} // namespace Orsel
