/*
 * Filters game events by the settings and passes them to the registered analytics back-ends. Bus
 * messages and direct calls share one path: a handler unpacks its message and calls the static
 * operation, which finds the live instance and applies its switch or list. Ad counts take a
 * detour, as the request only raises a flag and the next update does the counting in the save
 * vault. Retention is checked once after OnStart, against due dates saved on the first run.
 * OnCreate has to claim the instance first, because the Track operations do nothing without one.
 */
#include "framework/analytics/AnalyticsManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Saturating.h"
#include "framework/analytics/FacebookAnalyticsController.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/LogoSceneManager.h"
#include "framework/core/SaveVault.h"
#include "framework/core/SingletonComponent.h"

#include <algorithm>
#include <cctype>
#include <ctime>

namespace Orsel {

// Claimed in OnCreate and released in OnDestroy, by the owning object only.
Engine::Ref<AnalyticsManager> AnalyticsManager::_instance;

namespace {

// A function-local static is built on first use, so it is ready however early SetClock is called.
// While it is empty, Now reads the system clock; setting an empty function goes back to that.
std::function<std::chrono::system_clock::time_point()>& Clock() {
    static std::function<std::chrono::system_clock::time_point()> clock;
    return clock;
}

std::chrono::system_clock::time_point Now() { return Clock() ? Clock()() : std::chrono::system_clock::now(); }

// The local date `days` calendar days after `when`, as "yyyy-MM-dd". Counted on the calendar, not
// in 24-hour steps: across a daylight-saving change a day has 23 or 25 hours, and a due date
// computed late in the evening or just after midnight would otherwise land a day off.
std::string LocalDate(std::chrono::system_clock::time_point when, int days = 0) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    if (days != 0) {
        // The sum may run past the end of the month: 30 January plus 3 days is day 33, which
        // mktime turns into 2 February.
        local.tm_mday += days;
        local.tm_hour = 12; // noon exists on every day, whatever the clocks do that night
        // Makes mktime work out for itself whether summer time applies on the target date, instead
        // of reusing the flag of the start date.
        local.tm_isdst = -1;
        std::mktime(&local); // normalises the day of the month into a real date
    }
    // Ten characters and the terminator fit for four-digit years.
    char buffer[16];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d", &local);
    return buffer;
}

// Ordinal comparison ignoring case; for "yyyy-MM-dd" texts this orders by date.
int CompareIgnoreCase(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast matters because toupper is undefined for negative values, which a plain char
        // can hold.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // When one text is the beginning of the other, the shorter sorts first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Gives null both for a message without data and for a missing key. The pointer refers into the
// message's own data, so use it only while that data is alive and unchanged.
const std::any* Find(const Message& message, const char* key) {
    if (!message.data) return nullptr;
    auto it = message.data->find(key);
    return it == message.data->end() ? nullptr : &it->second;
}

// Present and text: the text; present and anything else: empty text; absent: the default.
std::string TextOr(const Message& message, const char* key, const char* fallback) {
    const std::any* value = Find(message, key);
    if (!value) return fallback;
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
    // exact: a sender that stores a bare string literal has stored a const char*, which ends up as
    // empty text here.
    if (auto* text = std::any_cast<std::string>(value)) return *text;
    return std::string();
}

int ReadCount(const char* key) {
    // Tests whether a value could be read, not whether it is nonzero, so a stored 0 is returned as
    // a normal count.
    if (auto count = SaveVault::TryGetInt(key, 0)) return *count;
    // A value of another type under our key: count again from the start rather than stall.
    Engine::Log::Warning(std::string("KR: ") + key + " unreadable, counting from 0");
    SaveVault::DeleteKey(key);
    return 0;
}

} // namespace

const char* AnalyticsManager::ToString(CrossPromoEvent promoEvent) {
    switch (promoEvent) {
    case CrossPromoEvent::NotAvailable:
        return "NotAvailable";
    case CrossPromoEvent::Shown:
        return "Shown";
    case CrossPromoEvent::Downloaded:
        return "Downloaded";
    }
    // Reached only for a value outside the listed cases, for example one cast from an integer.
    return "NotAvailable";
}

AnalyticsManager::~AnalyticsManager() = default;

AnalyticsManager* AnalyticsManager::Instance() { return _instance.Get(); }

void AnalyticsManager::SetClock(std::function<std::chrono::system_clock::time_point()> clock) {
    Clock() = std::move(clock);
}

// Looks up the parents until a LogoSceneManager supplies settings, then keeps the pointer. While
// none is found the result is null and the next call searches again.
OrselSettings* AnalyticsManager::ResolveSettings() {
    if (!settings) {
        if (auto* logo = GetComponentInParent<LogoSceneManager>()) settings = logo->settings();
    }
    return settings;
}

const AnalyticsSettings& AnalyticsManager::Analytics() const {
    if (settings)
        if (const auto* analytics = settings->analyticsSettings.Get()) return *analytics;
    // No sub-asset: a new asset's defaults, which report nothing but milestones and retention.
    static const AnalyticsSettings defaults;
    // Static because the reference outlives the call. The getters below all read through here, so
    // they work without a null check even before the settings are resolved.
    return defaults;
}

const std::vector<std::int32_t>& AnalyticsManager::dayToTrackRetention() const {
    return Analytics().dayToTrackRetention;
}
bool AnalyticsManager::homeScreen() const { return Analytics().homeScreen; }
bool AnalyticsManager::login() const { return Analytics().login; }
bool AnalyticsManager::share() const { return Analytics().share; }
bool AnalyticsManager::invite() const { return Analytics().invite; }
bool AnalyticsManager::rate() const { return Analytics().rate; }
const std::vector<std::int32_t>& AnalyticsManager::levelsToTrack() const { return Analytics().levelsToTrack; }
bool AnalyticsManager::movesAdded() const { return Analytics().movesAdded; }
bool AnalyticsManager::coinsAdded() const { return Analytics().coinsAdded; }
const std::vector<std::int32_t>& AnalyticsManager::numberOfInterstitialsToTrack() const {
    return Analytics().numberOfInterstitialsToTrack;
}
const std::vector<std::int32_t>& AnalyticsManager::numberOfRewardedToTrack() const {
    return Analytics().numberOfRewardedToTrack;
}

template <class F> void AnalyticsManager::ForEachController(F&& call) {
    // Over a copy: a back-end may register another one while it is being called.
    const auto controllers = _analyticsControllers;
    // A back-end registered during the loop misses this event and receives the next one. Entries
    // that yield null are skipped.
    for (const auto& entry : controllers)
        if (IAnalyticsController* controller = entry.Get()) call(*controller);
}

// Asks the given getter on the live instance, so a changed switch takes effect with the next
// event. The call runs before this returns, which is why the callers' lambdas may capture their
// arguments by reference.
template <class F> void AnalyticsManager::ForwardIf(bool (AnalyticsManager::*gate)() const, F&& call) {
    auto* m = Instance();
    if (m && (m->*gate)()) m->ForEachController(std::forward<F>(call));
}

// Null is ignored, but repeats are not detected: a controller registered twice receives each event
// twice.
void AnalyticsManager::RegisterAnalyticsController(IAnalyticsController* controller) {
    if (controller) _analyticsControllers.emplace_back(controller);
}

// --- lifecycle

void AnalyticsManager::OnCreate() { duplicate_ = !ClaimSingleton(_instance, *this); }

void AnalyticsManager::OnStart() {
    // A second manager stays passive: it adds no back-end, starts no retention check and follows
    // no messages.
    if (duplicate_) return;
    ResolveSettings();
    // Stopping here leaves the bus messages and the retention check off. The instance is already
    // claimed, so direct static calls still reach any back-end that is registered.
    if (!settings || !settings->LoadAnalyticsModule) return;
    if (settings->analyticsProviders.empty()) {
        Engine::Log::Error(NoProvidersError, this);
        return;
    }
    for (auto provider : settings->analyticsProviders) {
        // The component check keeps a controller that is already on the object instead of adding a
        // second one. Other provider values add nothing here.
        if (provider == AnalyticsProviders::Facebook && !GetComponent<FacebookAnalyticsController>())
            gameObject().AddComponent<FacebookAnalyticsController>();
    }
    StartRoutine(CheckRetentionTracking());
    // The messages an active manager follows until it is destroyed.
    using Self = AnalyticsManager;
    // The observers are bound to this object, so the subscriptions must not outlive it; OnDestroy
    // clears them.
    subscriptions_.emplace_back(TrackScreenMessageID, MessageObserver::Bind<&Self::OnTrackScreen>(this));
    subscriptions_.emplace_back(TrackLoginMessageID, MessageObserver::Bind<&Self::OnTrackLogin>(this));
    subscriptions_.emplace_back(TrackShareMessageID, MessageObserver::Bind<&Self::OnTrackShare>(this));
    subscriptions_.emplace_back(TrackInviteMessageID, MessageObserver::Bind<&Self::OnTrackInvite>(this));
    subscriptions_.emplace_back(TrackRateMessageID, MessageObserver::Bind<&Self::OnTrackRate>(this));
    subscriptions_.emplace_back(TrackShowRatePopupMessageID,
                                MessageObserver::Bind<&Self::OnTrackShowRatePopup>(this));
    subscriptions_.emplace_back(TrackLevelProgressionMessageID,
                                MessageObserver::Bind<&Self::OnTrackLevelProgression>(this));
    subscriptions_.emplace_back(TrackMovesAddedMessageID,
                                MessageObserver::Bind<&Self::OnTrackMovesAdded>(this));
    subscriptions_.emplace_back(TrackObtainedCoinsMessageID,
                                MessageObserver::Bind<&Self::OnTrackObtainedCoins>(this));
    subscriptions_.emplace_back(TrackInterstitialMessageID,
                                MessageObserver::Bind<&Self::OnTrackInterstitial>(this));
    subscriptions_.emplace_back(TrackRewardedVideoMessageID,
                                MessageObserver::Bind<&Self::OnTrackRewardedVideo>(this));
}

void AnalyticsManager::OnUpdate() {
    // Reads and clears the flag in one step, so a request raised meanwhile stays set for the next
    // update. It is a flag and not a counter: several requests between two updates count as one.
    if (mustTrackInterstitial.exchange(false)) TrackInterstitial_();
    if (mustTrackRewarded.exchange(false)) TrackRewarded_();
}

void AnalyticsManager::OnDestroy() {
    // Cleared first, so that no message can reach the handlers while the object is going away.
    subscriptions_.clear();
    // The check keeps a duplicate's destruction from releasing the instance that is still in use.
    if (_instance.Get() == this) _instance.Reset();
}

// The argument is ignored, so a flush is requested on pausing and on resuming alike.
void AnalyticsManager::OnPause(bool) {
    Dispatcher::InvokeAsync([] { SaveVault::Flush(); });
}

void AnalyticsManager::OnQuit() {
    Dispatcher::InvokeAsync([] { SaveVault::Flush(); });
}

// --- static operations

void AnalyticsManager::TrackBase(const std::string& eventName, EventParams data) {
    auto* m = Instance();
    if (!m) return;
    // No switch or list applies to free-form events; they go out whenever an instance exists.
    m->ForEachController([&](IAnalyticsController& c) { c.TrackEvent(eventName, data); });
}

void AnalyticsManager::TrackScreen(const std::string& screenName) {
    ForwardIf(&AnalyticsManager::homeScreen, [&](IAnalyticsController& c) { c.TrackScreen(screenName); });
}

void AnalyticsManager::TrackLogin(const std::string& socialNetwork) {
    ForwardIf(&AnalyticsManager::login, [&](IAnalyticsController& c) { c.TrackLogin(socialNetwork); });
}

void AnalyticsManager::TrackInvite(std::int32_t amount, const std::string& socialNetwork) {
    ForwardIf(&AnalyticsManager::invite,
              [&](IAnalyticsController& c) { c.TrackInvite(amount, socialNetwork); });
}

void AnalyticsManager::TrackShare(const std::string& socialNetwork) {
    ForwardIf(&AnalyticsManager::share, [&](IAnalyticsController& c) { c.TrackShare(socialNetwork); });
}

// Gated by a list of exact levels instead of a switch. With 5 and 10 listed, level 10 is reported
// and 11 is not; an empty list reports nothing.
void AnalyticsManager::TrackLevelProgression(std::int32_t currentLevel) {
    auto* m = Instance();
    if (!m) return;
    const auto& levels = m->levelsToTrack();
    // Once per back-end, even when the level is listed twice.
    if (std::find(levels.begin(), levels.end(), currentLevel) == levels.end()) return;
    m->ForEachController([&](IAnalyticsController& c) { c.TrackLevelProgression(currentLevel); });
}

void AnalyticsManager::TrackMovesAdded() {
    ForwardIf(&AnalyticsManager::movesAdded, [](IAnalyticsController& c) { c.TrackMovesAdded(); });
}

void AnalyticsManager::TrackObtainedCoins(const std::string& origin, std::int32_t coins) {
    ForwardIf(&AnalyticsManager::coinsAdded,
              [&](IAnalyticsController& c) { c.TrackObtainedCoins(origin, coins); });
}

void AnalyticsManager::TrackRate(const std::string& origin) {
    ForwardIf(&AnalyticsManager::rate, [&](IAnalyticsController& c) { c.TrackRate(origin); });
}

void AnalyticsManager::TrackShowRatePopup(const std::string& origin) {
    // Shares the rate switch with TrackRate, so the popup and the rating itself can't be turned on
    // separately.
    ForwardIf(&AnalyticsManager::rate, [&](IAnalyticsController& c) { c.TrackShowRatePopup(origin); });
}

void AnalyticsManager::TrackInterstitial() {
    auto* m = Instance();
    // With no milestones listed, the saved count does not advance either, so milestones added
    // later start from the old count.
    if (!m || m->numberOfInterstitialsToTrack().empty()) return;
    // Only asks for the count; OnUpdate does the work on the save vault and calls the back-ends.
    m->mustTrackInterstitial = true;
}

void AnalyticsManager::TrackRewardedVideo() {
    auto* m = Instance();
    if (!m || m->numberOfRewardedToTrack().empty()) return;
    m->mustTrackRewarded = true;
}

void AnalyticsManager::TrackCrossPromo(CrossPromoEvent promoEvent, std::optional<std::string> bundle) {
    auto* m = Instance();
    if (!m) return;
    auto params = std::make_shared<MessageData>();
    // Without a bundle the key is left out, but the back-ends still get a parameter object. Shown,
    // for example, is sent as "CrossPromo_Shown".
    if (bundle) (*params)["bundle"] = *bundle;
    const std::string name = std::string("CrossPromo_") + ToString(promoEvent);
    m->ForEachController([&](IAnalyticsController& c) { c.TrackEvent(name, params); });
}

// --- milestones

void AnalyticsManager::TrackMilestone(const char* key, const std::vector<std::int32_t>& milestones,
                                      const char* line, bool interstitial) {
    // Includes the ad being tracked, so the first one gives 1. The saturating sum stays at the
    // largest int instead of overflowing.
    const int count = Engine::SaturatingAdd(ReadCount(key), 1);
    const bool development = Engine::Application::isDebugBuild();
    for (const std::int32_t m : milestones) {
        // Debug builds reach milestones about ten times sooner. Integer division turns 25 into 2,
        // so with a stored count of 1 this ad makes 2 and milestone 25 is reported. Values from 1
        // to 9 become 0, which a count starting at 1 does not meet.
        const int target = development ? m / 10 : m;
        if (target != count) continue;
        Engine::Log::Info(line + std::to_string(m), this);
        // The back-ends receive the configured milestone m, not the shortened target or the count.
        ForEachController([&](IAnalyticsController& c) {
            if (interstitial)
                c.TrackInterstitial(m);
            else
                c.TrackRewardedVideo(m);
        });
        // One ad reports one milestone at most. In a debug build 20 and 25 both become 2, and only
        // the one listed first is sent.
        break;
    }
    // Saved whether or not a milestone matched; otherwise the count would never move on to the
    // next one.
    SaveVault::SetInt(key, count);
}

void AnalyticsManager::TrackInterstitial_() {
    TrackMilestone(InterstitialsKey, numberOfInterstitialsToTrack(), InterstitialEventLine, true);
}

void AnalyticsManager::TrackRewarded_() {
    TrackMilestone(RewardedKey, numberOfRewardedToTrack(), RewardedEventLine, false);
}

// --- retention

Engine::Routine AnalyticsManager::CheckRetentionTracking() {
    co_await Engine::WaitSeconds{RetentionDelaySeconds};
    // An exception from the check ends here as a log line instead of leaving the routine. There is
    // no retry until OnStart runs again.
    try {
        RunRetentionCheck();
    } catch (const std::exception& e) {
        Engine::Log::Info(e.what(), this);
    }
}

// The first run stores a due date for each listed day, and later runs report the days that have
// come due. With days 1 and 7 and a first run on the 10th, the 11th and 17th are stored; a start
// on the 12th reports day 1, and one on the 18th reports day 7.
void AnalyticsManager::RunRetentionCheck() {
    // A value of another type ends the check with the type error as an information line (above).
    const int firstStart = SaveVault::GetInt(FirstStartRetentionKey, 0);
    Engine::Log::Info(RetentionFirstStartLine + std::to_string(firstStart), this);
    // Read once, so that today and all the due dates rest on the same moment even when midnight
    // passes during the loop.
    const auto now = Now();
    const std::string today = LocalDate(now);
    for (const std::int32_t d : dayToTrackRetention()) {
        const std::string key = RetentionDayKeyPrefix + std::to_string(d);
        if (firstStart != 0) {
            // The form without a default: reading must not store an empty date under the key.
            const std::string stored = SaveVault::GetString(key).value_or(std::string());
            // Nothing is stored for a day already reported, or for one added to the list after the
            // first run.
            if (stored.empty()) continue;
            // Only a date still ahead is skipped: the due day itself counts, and so does any later
            // day if the game was not started in between.
            if (CompareIgnoreCase(today, stored) < 0) continue;
            Engine::Log::Info(RetentionDayLine + std::to_string(d), this);
            // Removed before reporting, so a back-end that throws can't cause the same day to be
            // sent again on the next start.
            SaveVault::DeleteKey(key);
            TrackRetentionDay(d);
            // One day per check. If days 1 and 7 are both overdue, the one listed first goes out
            // now and the other on the next start.
            break;
        }
        const std::string due = LocalDate(now, d);
        SaveVault::SetString(key, due);
        Engine::Log::Info(RetentionSetLine + due, this);
    }
    // Set after the loop, so a failure while storing the dates leaves the value at 0 and the next
    // start writes them all again.
    if (firstStart == 0) SaveVault::SetInt(FirstStartRetentionKey, 1);
}

void AnalyticsManager::TrackRetentionDay(int day) {
    const std::string& platform = Engine::Application::platform();
    // Any platform other than these two keeps a bare underscore at the end, as in
    // "Retention_Day_7_". The names must match exactly, including case.
    const char* suffix = platform == "iOS" ? "_ios" : platform == "Android" ? "_android" : "_";
    const std::string name = "Retention_Day_" + std::to_string(day) + suffix;
    ForEachController([&](IAnalyticsController& c) { c.TrackEvent(name, nullptr); });
}

// --- bus

void AnalyticsManager::OnTrackScreen(Message& message) {
    // Each handler here checks the ID again, so being called with another message has no effect.
    if (message.ID != TrackScreenMessageID) return;
    TrackScreen(TextOr(message, "screenName", "ScreenName"));
}

void AnalyticsManager::OnTrackLogin(Message& message) {
    if (message.ID != TrackLoginMessageID) return;
    TrackLogin(TextOr(message, "socialNetwork", "Facebook"));
}

void AnalyticsManager::OnTrackShare(Message& message) {
    if (message.ID != TrackShareMessageID) return;
    TrackShare(TextOr(message, "socialNetwork", "SocialNetwork"));
}

void AnalyticsManager::OnTrackInvite(Message& message) {
    if (message.ID != TrackInviteMessageID) return;
    // Unlike TextOr, a value that is not text leaves this default in place instead of giving empty
    // text.
    std::string socialNetwork = "SocialNetwork";
    if (const std::any* value = Find(message, "socialNetwork"))
        if (auto* text = std::any_cast<std::string>(value)) socialNetwork = *text;
    // A missing amount silently counts as 1; one that is present but not exactly an int also gives
    // 1, with a warning.
    int amount = 1;
    if (const std::any* value = Find(message, "amount")) {
        if (auto* number = std::any_cast<int>(value))
            amount = *number;
        else
            Engine::Log::Warning(InviteAmountWarning, this);
    }
    TrackInvite(amount, socialNetwork);
}

void AnalyticsManager::OnTrackRate(Message& message) {
    if (message.ID != TrackRateMessageID) return;
    TrackRate(TextOr(message, "origin", "Rate"));
}

void AnalyticsManager::OnTrackShowRatePopup(Message& message) {
    if (message.ID != TrackShowRatePopupMessageID) return;
    // The default is empty too, so a missing origin and one that is not text look the same to the
    // back-ends.
    TrackShowRatePopup(TextOr(message, "origin", ""));
}

void AnalyticsManager::OnTrackLevelProgression(Message& message) {
    // A message without any data is dropped, whereas data without a level goes on as level 0 and
    // is reported only if 0 is listed.
    if (message.ID != TrackLevelProgressionMessageID || !message.data) return;
    int level = 0;
    if (const std::any* value = Find(message, "level")) {
        if (auto* number = std::any_cast<int>(value))
            level = *number;
        else
            Engine::Log::Warning(LevelFormatWarning, this);
    }
    TrackLevelProgression(level);
}

void AnalyticsManager::OnTrackMovesAdded(Message& message) {
    if (message.ID != TrackMovesAddedMessageID) return;
    TrackMovesAdded();
}

void AnalyticsManager::OnTrackObtainedCoins(Message& message) {
    if (message.ID != TrackObtainedCoinsMessageID) return;
    const std::any* originValue = Find(message, "origin");
    const auto* origin = originValue ? std::any_cast<std::string>(originValue) : nullptr;
    // A missing or non-text origin drops the event without a warning, before the coins are looked
    // at.
    if (!origin) return;
    int coins = 0;
    const std::any* coinsValue = Find(message, "coins");
    // Missing coins and coins of another type both warn and are reported as 0, so the origin still
    // gets through.
    if (auto* number = coinsValue ? std::any_cast<int>(coinsValue) : nullptr)
        coins = *number;
    else
        Engine::Log::Warning(CoinsFormatWarning, this);
    TrackObtainedCoins(*origin, coins);
}

void AnalyticsManager::OnTrackInterstitial(Message& message) {
    if (message.ID != TrackInterstitialMessageID) return;
    // Takes the same route as a direct call: the flag is raised here and counted in OnUpdate.
    TrackInterstitial();
}

void AnalyticsManager::OnTrackRewardedVideo(Message& message) {
    if (message.ID != TrackRewardedVideoMessageID) return;
    TrackRewardedVideo();
}

} // namespace Orsel
