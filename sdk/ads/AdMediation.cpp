/*
 * Simulates ads with timers: a format loads, becomes ready, and a show turns it into the playing
 * ad or the visible banner. The public calls change one static State at once but only queue what
 * the listener should hear. Tick then works in a fixed order: loads, the playing ad, delivery of
 * the queue, and last the screens. Init has to come before a show, since earlier requests are
 * refused and no format loads until it is listed there. A full-screen ad uses up its load, and its
 * end starts the next one.
 */
#include "sdk/ads/AdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "sdk/SdkDriver.h"
#include "sdk/SdkRandom.h"
#include "sdk/ads/AdBanner.h"
#include "sdk/ads/AdCard.h"
#include "sdk/ads/AdFillOverride.h"
#include "sdk/ads/AdMediationConfig.h"

#include <array>
#include <functional>
#include <memory>

namespace Sdk {

const char* ToString(AdType type) {
    switch (type) {
    case AdType::Banner:
        return "BANNER";
    case AdType::Interstitial:
        return "INTERSTITIAL";
    case AdType::RewardedVideo:
        return "REWARDED_VIDEO";
    }
    return "UNKNOWN";
}

namespace {

// Off means not requested or, for a full-screen format, used up by a show; Init or the end of the
// ad moves it to Loading. A banner stays Ready once loaded, as showing it does not use it up.
enum class LoadPhase { Off, Loading, Ready };

using ReportCall = std::function<void(AdMediationListener&)>;

struct FormatState {
    AdType type;
    LoadPhase phase = LoadPhase::Off;
    // Seconds until the next fill decision; counted down only while Loading.
    float timer = 0;
};

struct State {
    bool initialized = false;
    bool logging = false;
    std::string appKey;
    AdMediationListener* listener = nullptr;
    std::weak_ptr<const void> listenerLife;
    // Tells an unwatched listener from a destroyed one: an empty listenerLife also counts as
    // expired, so without this flag a listener that is no engine object would get no reports.
    bool listenerWatched = false;
    std::array<FormatState, 3> formats{{{AdType::Interstitial}, {AdType::RewardedVideo}, {AdType::Banner}}};
    std::optional<PlayingAd> playing;
    bool bannerVisible = false;
    BannerSettings bannerSettings;
    std::string lastZone;
    bool testScreen = false;
    std::vector<ReportCall> reports;
};

State& S() {
    static State state;
    return state;
}

// The batch being delivered. It is swapped with the queue and kept, so that a tick allocates
// nothing once both have grown; it lives outside State so that a Reset from a listener call does
// not pull it from under the delivery.
struct Delivery {
    std::vector<ReportCall> batch;
    bool running = false;
};

Delivery& D() {
    static Delivery delivery;
    return delivery;
}

FormatState& Format(AdType type) {
    for (auto& f : S().formats)
        if (f.type == type) return f;
    return S().formats[0];
}

const AdFormatConfig& FormatConfig(AdType type) {
    const auto& config = AdMediationConfig::Current();
    switch (type) {
    case AdType::Banner:
        return config.banner;
    case AdType::RewardedVideo:
        return config.rewardedVideo;
    case AdType::Interstitial:
        break;
    }
    return config.interstitial;
}

void Trace(const std::string& text) {
    if (S().logging && Engine::Log::IsEnabled(Engine::LogLevel::Info))
        Engine::Log::Info("AdMediation: " + text);
}

// Callers capture strings by value, because the report runs only in Deliver, when the playing ad
// may already be gone.
void Report(ReportCall report) { S().reports.push_back(std::move(report)); }

void StartLoading(FormatState& format, float delay) {
    format.phase = LoadPhase::Loading;
    format.timer = delay;
}

bool DecideFill(AdType type) {
    if (auto forced = AdFillOverride()) return *forced;
    return RandomUnit() < FormatConfig(type).fillProbability;
}

// Each format gets at most one decision per call, and overshoot is dropped. With a 2 s delay and
// ticks of 0.75 s the timer goes 1.25, 0.5, -0.25, so the third tick decides; an empty load then
// waits the full retry time, not 0.25 s less. A delay of 0 is decided on the next call.
void AdvanceLoads(float seconds) {
    for (auto& format : S().formats) {
        if (format.phase != LoadPhase::Loading) continue;
        format.timer -= seconds;
        if (format.timer > 0) continue;
        if (DecideFill(format.type)) {
            format.phase = LoadPhase::Ready;
            Trace(std::string(ToString(format.type)) + " loaded");
            const AdType type = format.type;
            Report([type](AdMediationListener& l) { l.OnMediationLoaded(type); });
        } else {
            // An empty load is the network's business: it tries again later and tells nobody.
            Trace(std::string(ToString(format.type)) + " no fill");
            format.timer = FormatConfig(format.type).retrySeconds;
        }
    }
}

// Shared by the full run and the early close. The reward is queued before the close, so a listener
// acting on OnClose has already had OnReward. With no ad playing it does nothing, so a second
// close reports nothing.
void FinishPlaying(bool rewarded) {
    auto& s = S();
    if (!s.playing) return;
    const PlayingAd ad = *s.playing;
    const std::string provider = AdMediationConfig::Current().provider;
    if (rewarded && ad.type == AdType::RewardedVideo)
        Report([=](AdMediationListener& l) { l.OnReward(ad.type, provider, ad.zone); });
    Report([=](AdMediationListener& l) { l.OnClose(ad.type, provider, ad.zone); });
    s.playing.reset();
    StartLoading(Format(ad.type), FormatConfig(ad.type).loadDelaySeconds);
    Trace(std::string(ToString(ad.type)) + " closed in " + ad.zone);
}

// An ad of length 0 ends on the first tick after its show, and its show and close reports then go
// out in the same batch.
void AdvancePlaying(float seconds) {
    auto& s = S();
    if (!s.playing) return;
    s.playing->remainingSeconds -= seconds;
    if (s.playing->remainingSeconds <= 0) FinishPlaying(true);
}

AdMediationListener* LiveListener() {
    auto& s = S();
    if (!s.listener) return nullptr;
    if (s.listenerWatched && s.listenerLife.expired()) return nullptr;
    return s.listener;
}

void DeliverBatch(std::vector<ReportCall>& batch) {
    for (auto& report : batch) {
        // Looked up before each report, not once per batch, since a report may destroy the
        // listener, replace it through Init or clear it through Reset.
        AdMediationListener* listener = LiveListener();
        if (!listener) break;
        // A throwing listener loses only that report; the rest of the batch still goes out.
        try {
            report(*listener);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("AdMediation: listener failed: ") + e.what());
        }
    }
}

void Deliver() {
    // Reports raised by a listener call wait for the next tick, as they would on a device.
    auto& delivery = D();
    if (delivery.running) {
        // A listener call ticked the SDK: the kept batch is still being walked.
        std::vector<ReportCall> batch;
        // Takes only what was queued since the outer swap, so these newer reports reach the
        // listener before the rest of the outer batch.
        batch.swap(S().reports);
        DeliverBatch(batch);
        return;
    }
    // Emptied however the walk ends: the reports left when the listener goes are dropped.
    struct Running {
        Delivery& delivery;
        explicit Running(Delivery& d) : delivery(d) { delivery.running = true; }
        ~Running() {
            delivery.batch.clear();
            delivery.running = false;
        }
    } running(delivery);
    delivery.batch.swap(S().reports);
    DeliverBatch(delivery.batch);
}

// The stand-in's screens (sdk/ads/AdCard.h, AdBanner.h) follow its state after every change, so
// that hosts draw and press them as they draw and press any other canvas.
void FollowOnScreen() {
    const auto& s = S();
    AdCard::Follow(s.playing);
    AdBanner::Follow(s.bannerVisible ? std::optional(s.bannerSettings) : std::nullopt, s.lastZone);
}

// The start of every show request: the zone is remembered, and nothing shows before Init.
bool BeginShow(const std::string& zone) {
    auto& s = S();
    s.lastZone = zone;
    SdkDriver::Ensure();
    if (s.initialized) return true;
    Engine::Log::Warning("AdMediation: show requested before Init");
    return false;
}

void ShowFullScreen(AdType type, const std::string& zone) {
    auto& s = S();
    if (!BeginShow(zone)) return;
    if (s.playing) {
        Report(
            [type, zone](AdMediationListener& l) { l.OnError("Another ad is already showing", type, zone); });
        return;
    }
    auto& format = Format(type);
    if (format.phase != LoadPhase::Ready) {
        Report([type, zone](AdMediationListener& l) { l.OnError("No ad loaded", type, zone); });
        return;
    }
    // The load is spent here; the next one starts in FinishPlaying, not now.
    format.phase = LoadPhase::Off;
    const auto& config = AdMediationConfig::Current();
    const float length =
        type == AdType::RewardedVideo ? config.rewardedVideoSeconds : config.interstitialSeconds;
    s.playing = PlayingAd{type, zone, length, length};
    const std::string provider = config.provider;
    Report([type, provider, zone](AdMediationListener& l) { l.OnShow(type, provider, zone); });
    Trace(std::string(ToString(type)) + " showing in " + zone);
}

void ShowBannerAt(const std::string& zone, const BannerSettings& settings) {
    auto& s = S();
    if (!BeginShow(zone)) return;
    if (Format(AdType::Banner).phase != LoadPhase::Ready) {
        Report([zone](AdMediationListener& l) { l.OnError("No banner loaded", AdType::Banner, zone); });
        return;
    }
    // The phase stays Ready, so a repeated call just replaces the settings, for instance moving
    // the banner from bottom to top, and queues another OnShow.
    s.bannerVisible = true;
    s.bannerSettings = settings;
    const std::string provider = AdMediationConfig::Current().provider;
    Report([provider, zone](AdMediationListener& l) { l.OnShow(AdType::Banner, provider, zone); });
}

} // namespace

// May be called again: listener and key are replaced, formats already loading or ready carry on,
// and reports still queued go to the new listener. Unknown names are logged and skipped without
// failing the rest.
void AdMediation::Init(const std::string& appKey, AdMediationListener* listener,
                       const std::vector<std::string>& formats) {
    auto& s = S();
    if (appKey.empty()) Engine::Log::Warning("AdMediation: Init without an application key");
    s.appKey = appKey;
    s.listener = listener;
    s.listenerWatched = false;
    s.listenerLife.reset();
    // A listener that is no engine object casts to null here and stays unwatched, so its owner has
    // to keep it alive while reports can arrive.
    if (auto* object = dynamic_cast<Engine::Object*>(listener)) {
        s.listenerWatched = true;
        s.listenerLife = object->LifeToken();
    }
    for (const auto& name : formats) {
        AdType type;
        if (name == kInterstitialFormat)
            type = AdType::Interstitial;
        else if (name == kRewardedVideoFormat)
            type = AdType::RewardedVideo;
        else if (name == kBannerFormat)
            type = AdType::Banner;
        else {
            Engine::Log::Warning("AdMediation: unknown ad format " + name);
            continue;
        }
        auto& format = Format(type);
        if (format.phase == LoadPhase::Off) StartLoading(format, FormatConfig(type).loadDelaySeconds);
    }
    s.initialized = true;
    SdkDriver::Ensure();
    Report([](AdMediationListener& l) { l.OnMediationInit(true); });
}

void AdMediation::SetLogging(bool enabled) { S().logging = enabled; }
bool AdMediation::IsLogging() { return S().logging; }
bool AdMediation::IsInitialized() { return S().initialized; }

// The phase alone is not enough: while a rewarded video plays the interstitial may be Ready, yet a
// show would be refused.
bool AdMediation::IsInterstitialReady() {
    return Format(AdType::Interstitial).phase == LoadPhase::Ready && !S().playing;
}
bool AdMediation::IsRewardedVideoReady() {
    return Format(AdType::RewardedVideo).phase == LoadPhase::Ready && !S().playing;
}
bool AdMediation::IsBannerReady() { return Format(AdType::Banner).phase == LoadPhase::Ready; }

void AdMediation::ShowInterstitial(const std::string& zone) {
    ShowFullScreen(AdType::Interstitial, zone);
    FollowOnScreen();
}
void AdMediation::ShowRewardedVideo(const std::string& zone) {
    ShowFullScreen(AdType::RewardedVideo, zone);
    FollowOnScreen();
}

void AdMediation::ShowBanner(const std::string& zone, const BannerSettings& settings) {
    ShowBannerAt(zone, settings);
    FollowOnScreen();
}

void AdMediation::HideBanner() {
    S().bannerVisible = false;
    FollowOnScreen();
}

void AdMediation::StartTestMode(const std::string& appKey) {
    auto& s = S();
    s.testScreen = true;
    Engine::Log::Info("AdMediation: test screen for application key " + appKey);
    for (const auto& format : s.formats) {
        const char* phase = format.phase == LoadPhase::Ready     ? "ready"
                            : format.phase == LoadPhase::Loading ? "loading"
                                                                 : "off";
        Engine::Log::Info(std::string("AdMediation:   ") + ToString(format.type) + " " + phase);
    }
}

Engine::Vector2 AdMediation::CurrentBannerSize() {
    if (!S().bannerVisible) return {0, 0};
    const auto& config = AdMediationConfig::Current();
    return {config.bannerWidth, config.bannerHeight};
}

std::optional<PlayingAd> AdMediation::CurrentAd() { return S().playing; }
bool AdMediation::IsBannerVisible() { return S().bannerVisible; }
std::optional<BannerSettings> AdMediation::VisibleBannerSettings() {
    if (!S().bannerVisible) return std::nullopt;
    return S().bannerSettings;
}
// Refers into the shared state: the next show request, even a refused one, or a Reset changes the
// text, so copy it to keep it.
const std::string& AdMediation::LastRequestedZone() { return S().lastZone; }
bool AdMediation::IsTestScreenOpen() { return S().testScreen; }
void AdMediation::CloseTestScreen() { S().testScreen = false; }

// Leaves the ad playing, so each press queues its own OnClick.
void AdMediation::ClickCurrentAd() {
    auto& s = S();
    if (!s.playing) return;
    const PlayingAd ad = *s.playing;
    const std::string provider = AdMediationConfig::Current().provider;
    Report([=](AdMediationListener& l) { l.OnClick(ad.type, provider, ad.zone); });
}

void AdMediation::CloseCurrentAd() {
    FinishPlaying(false);
    FollowOnScreen();
}

// A tick of zero or negative time still delivers reports. The screens follow last, so that they
// also show what listeners changed during delivery.
void AdMediation::Tick(float seconds) {
    if (seconds < 0) seconds = 0;
    AdvanceLoads(seconds);
    AdvancePlaying(seconds);
    Deliver();
    FollowOnScreen();
}

// Also drops queued reports, the listener and the logging flag; the fill override is kept outside
// State and stays. Following the empty state removes the card and the banner.
void AdMediation::Reset() {
    S() = State{};
    FollowOnScreen();
}

} // namespace Sdk
