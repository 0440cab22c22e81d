/*
 * Offers three ways into analytics: static calls for game code, message handlers bound to the IDs
 * below, and instance operations for components that hold the manager. Back-ends join through
 * RegisterAnalyticsController and are then reached only as IAnalyticsController. Which events
 * pass, and which levels, days and ad counts matter, comes from the AnalyticsSettings found
 * through the settings field. Ad events arrive without a number; the manager supplies the count
 * that back-ends receive as numAds.
 */
#pragma once
// The single entry point of analytics: fans every call and bus message out to the registered
// back-ends, gated by the analytics settings; counts ad milestones across launches and reports
// retention days.
#include "engine/core/Component.h"
#include "engine/core/InterfaceRef.h"
#include "engine/core/Routine.h"
#include "framework/analytics/AnalyticsSettings.h"
#include "framework/analytics/IAnalyticsController.h"
#include "framework/core/MessageManager.h"
#include "framework/core/MessageSubscription.h"
#include "framework/core/OrselSettings.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Orsel {

class AnalyticsManager : public Engine::Component {
public:
    // The explicit values fix each outcome's number, so reordering the names does not change what
    // a stored or transmitted value means.
    enum class CrossPromoEvent : std::int32_t { NotAvailable = 0, Shown = 1, Downloaded = 2 };
    static const char* ToString(CrossPromoEvent promoEvent);

    // Sender and subscriber meet through this text alone. A mistyped literal still compiles and
    // simply reaches no handler, so use the constants on both sides.
    static constexpr const char* TrackScreenMessageID = "AnalyticsManager.TrackScreen";
    static constexpr const char* TrackLoginMessageID = "AnalyticsManager.TrackLogin";
    static constexpr const char* TrackInviteMessageID = "AnalyticsManager.TrackInvite";
    static constexpr const char* TrackShareMessageID = "AnalyticsManager.TrackShare";
    static constexpr const char* TrackLevelProgressionMessageID = "AnalyticsManager.TrackLevelProgression";
    static constexpr const char* TrackMovesAddedMessageID = "AnalyticsManager.TrackMovesAdded";
    static constexpr const char* TrackRateMessageID = "AnalyticsManager.TrackRate";
    static constexpr const char* TrackShowRatePopupMessageID = "AnalyticsManager.TrackShowRatePopup";
    static constexpr const char* TrackInterstitialMessageID = "AnalyticsManager.TrackInterstitial";
    static constexpr const char* TrackRewardedVideoMessageID = "AnalyticsManager.TrackRewardedVideo";
    static constexpr const char* TrackObtainedCoinsMessageID = "AnalyticsManager.TrackObtainedCoins";

    // Spelling matters, including the odd prefix: counts kept under one key are not found under
    // another, so a renamed key would start its count afresh.
    static constexpr const char* InterstitialsKey = "Analyticas_KR_Interstitials";
    static constexpr const char* RewardedKey = "Analyticas_KR_Rewarded";
    static constexpr const char* FirstStartRetentionKey = "FirstStartRetention";
    // A prefix rather than a whole key, unlike the three above; something must be appended to tell
    // one day from another.
    static constexpr const char* RetentionDayKeyPrefix = "RetentionDay";

    static constexpr const char* NoProvidersError = "No Analytics Providers selected on Settings file!";
    // The three format warnings belong to the events that carry a number: level, coins and invite
    // amount. A message can hold a value of another type there, which the typed static calls rule
    // out.
    static constexpr const char* LevelFormatWarning =
        "AnalyticsManager.TrackLevelProgression: Incorrect level format";
    static constexpr const char* CoinsFormatWarning =
        "AnalyticsManager.TrackObtainedCoins: Incorrect obtained coins format";
    static constexpr const char* InviteAmountWarning =
        "AnalyticsManager.TrackInvite: Incorrect amount format";
    static constexpr const char* InterstitialEventLine = "KR: Interstitial Event ";
    static constexpr const char* RewardedEventLine = "KR: Rewarded Event ";
    static constexpr const char* RetentionFirstStartLine = "KR: Retention Event First Start = ";
    static constexpr const char* RetentionDayLine = "KR: Retention Event Day ";
    static constexpr const char* RetentionSetLine = "KR: Retention Event Set for = ";
    // In seconds, as a float.
    static constexpr float RetentionDelaySeconds = 10.0f;

    ~AnalyticsManager() override;

    static AnalyticsManager* Instance();

    // BaseAnalyticsController adds itself from its OnCreate, so a back-end derived from it needs
    // no entry made by hand.
    std::vector<Engine::InterfaceRef<IAnalyticsController>> _analyticsControllers;
    // A plain pointer that may be null until it is resolved. Back-ends ask ResolveSettings instead
    // of reading this field.
    OrselSettings* settings = nullptr; // set by the scene, or taken from the bootstrap at start
    // Atomic, so a thread other than the main one can set it without a data race. It holds one
    // pending request and not a count: set twice before it is cleared, it still reads as a single
    // true.
    std::atomic<bool> mustTrackInterstitial{false};
    std::atomic<bool> mustTrackRewarded{false};

    // --- the analytics settings, read through on every access (never copied)
    const std::vector<std::int32_t>& dayToTrackRetention() const;
    // The switches share the signature bool() const because ForwardIf takes its gate as a pointer
    // to such a member. A switch with another signature could not be passed there.
    bool homeScreen() const;
    bool login() const;
    bool share() const;
    bool invite() const;
    bool rate() const;
    // Returned by reference into the settings object, so don't keep the reference beyond the life
    // of those settings.
    const std::vector<std::int32_t>& levelsToTrack() const;
    bool movesAdded() const;
    bool coinsAdded() const;
    const std::vector<std::int32_t>& numberOfInterstitialsToTrack() const;
    const std::vector<std::int32_t>& numberOfRewardedToTrack() const;

    // --- static operations; nothing happens without a live manager
    static void TrackBase(const std::string& eventName, EventParams data);
    static void TrackScreen(const std::string& screenName);
    static void TrackLogin(const std::string& socialNetwork);
    static void TrackInvite(std::int32_t amount, const std::string& socialNetwork);
    static void TrackShare(const std::string& socialNetwork);
    static void TrackLevelProgression(std::int32_t currentLevel);
    static void TrackMovesAdded();
    static void TrackObtainedCoins(const std::string& origin, std::int32_t coins);
    static void TrackRate(const std::string& origin);
    static void TrackShowRatePopup(const std::string& origin);
    // Takes no count, unlike the back-end method of the same name, whose numAds is the number of
    // ads so far.
    static void TrackInterstitial();
    static void TrackRewardedVideo();
    // An absent bundle (nullopt) stays distinct from an empty string.
    static void TrackCrossPromo(CrossPromoEvent promoEvent, std::optional<std::string> bundle = std::nullopt);

    // --- instance operations
    void RegisterAnalyticsController(IAnalyticsController* controller);
    void TrackRetentionDay(int day);
    // May return null; FacebookAnalyticsController::settings passes the result on and its caller
    // checks it. Calling this rather than reading the field lets a back-end get settings without
    // relying on this component having started first.
    OrselSettings* ResolveSettings();
    // Where "today" comes from; tests set a fixed moment. Empty: the system clock.
    static void SetClock(std::function<std::chrono::system_clock::time_point()> clock);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    const AnalyticsSettings& Analytics() const;
    // Declared without a body, so it can be instantiated only where its definition is visible.
    // Calls from another source file would fail to link.
    template <class F> void ForEachController(F&& call);
    // Calls every back-end of the live manager when the settings switch `gate` is on.
    template <class F> static void ForwardIf(bool (AnalyticsManager::*gate)() const, F&& call);
    Engine::Routine CheckRetentionTracking();
    void RunRetentionCheck();
    void TrackInterstitial_();
    void TrackRewarded_();
    // The key, milestone list, log line and flag must all describe the same kind of ad. With the
    // default interstitial list {100, 200, 300}, a report at 100 reaches a base back-end as
    // "Interstitial_100".
    void TrackMilestone(const char* key, const std::vector<std::int32_t>& milestones, const char* line,
                        bool interstitial);

    void OnTrackScreen(Message& message);
    void OnTrackLogin(Message& message);
    void OnTrackShare(Message& message);
    void OnTrackInvite(Message& message);
    void OnTrackRate(Message& message);
    void OnTrackShowRatePopup(Message& message);
    void OnTrackLevelProgression(Message& message);
    void OnTrackMovesAdded(Message& message);
    void OnTrackObtainedCoins(Message& message);
    void OnTrackInterstitial(Message& message);
    void OnTrackRewardedVideo(Message& message);

    // Shared by the static operations, which have no object of their own and must find the live
    // manager here.
    static Engine::Ref<AnalyticsManager> _instance;
    // From an active manager's start until it is destroyed, one per observed name.
    std::vector<MessageSubscription> subscriptions_;
    // Kept per object, so marking one manager as surplus leaves the one in _instance untouched.
    bool duplicate_ = false;
};

} // namespace Orsel
