#pragma once
// Default back-end behaviour: every call becomes an event name from the name table, handed to the
// one overridable sink, TrackEvent, which sends nothing here.
#include "engine/core/Component.h"
#include "framework/analytics/IAnalyticsController.h"

namespace Orsel {

class BaseAnalyticsController : public Engine::Component, public IAnalyticsController {
public:
    struct Event {
        static const std::string& Show();
        static const std::string& Login();
        static const std::string& Invite();
        static const std::string& Share();
        static const std::string& LevelCompleted();
        static const std::string& AddMoves();
        static const std::string& RateShown();
        static const std::string& RateDeclined();
        static const std::string& Rated();
        static const std::string& VideoReward();
        static const std::string& Interstitial();
        static const std::string& CoinsAdded();
    };

    // Every space becomes an underscore; nothing else changes.
    static std::string Underscored(const std::string& text);

    // Registers with the analytics manager on this object.
    void OnCreate() override;

    void TrackScreen(const std::string& screenName) override;
    void TrackLogin(const std::string& socialNetwork) override;
    void TrackInvite(std::int32_t amount, const std::string& socialNetwork) override;
    void TrackShare(const std::string& socialNetwork) override;
    void TrackLevelProgression(std::int32_t currentLevel) override;
    void TrackMovesAdded() override;
    void TrackObtainedCoins(const std::string& origin, std::int32_t coins) override;
    void TrackRate(const std::string& origin) override;
    void TrackShowRatePopup(const std::string& origin) override;
    void TrackInterstitial(std::int32_t numAds) override;
    void TrackRewardedVideo(std::int32_t numAds) override;
    void TrackEvent(const std::string& eventName, EventParams eventParams) override;

private:
    bool registered_ = false;
};

} // namespace Orsel
