#pragma once
// The rate-the-app prompt. It adds up play time across launches and, when the game offers a
// moment (TryToShowRate), shows the rate dialog once the play time has reached the next trigger:
// first after firstTriggerInMinutes, then every intervalMinutes, until the player rates.
#include "engine/core/Component.h"
#include "framework/core/OrselSettings.h"
#include "framework/services/RateSettings.h"

#include <functional>
#include <string>

namespace Orsel {

using RateCallback = std::function<void(bool rated)>;

class RateManager : public Engine::Component {
public:
    static constexpr const char* GameTimeKey = "RateManager::gameTime";
    static constexpr const char* NextIntervalKey = "RateManager::nextInterval";
    static constexpr const char* RatedKey = "RateManager::rated";
    static constexpr const char* TrackShowRatePopupMessageID = "AnalyticsManager.TrackShowRatePopup";
    static constexpr const char* TrackRateMessageID = "AnalyticsManager.TrackRate";
    static constexpr const char* RateButtonTag = "RATE";
    static constexpr const char* DialogFailedLog = "RateManager: the rate dialog could not be created: ";
    static constexpr const char* BadPlayTimeLog =
        "RateManager: the stored play time is not a usable number of seconds; counting from now: ";
    // A hundred years of play; a stored play time beyond it is damaged.
    static constexpr float MaxPlaySeconds = 100.0f * 365.0f * 24.0f * 3600.0f;

    // Set by the scene, or taken from the bootstrap object above the manager at start.
    OrselSettings* settings = nullptr;

    static RateManager* Instance();
    // False without a live manager; otherwise keeps the callback and shows the dialog when due.
    static bool TryToShowRate(RateCallback callback);
    // Rates at once, without the dialog, then calls the callback (when given) with true.
    static void ButtonRateAction(RateCallback callback);

    // The rate settings, read on every access; the defaults when the settings lack them.
    const std::string& rateGooglePlayURL() const { return Rate().rateGooglePlayURL; }
    const std::string& rateIOSURL() const { return Rate().rateIOSURL; }
    const std::string& rateAmazonURL() const { return Rate().rateAmazonURL; }
    bool isAmazonStore() const { return Rate().isAmazonStore; }
    int firstTriggerInMinutes() const { return Rate().firstTriggerInMinutes; }
    int intervalMinutes() const { return Rate().intervalMinutes; }
    int afterLevel() const { return Rate().afterLevel; }
    int debugTriggerInMinutes() const { return Rate().debugTriggerInMinutes; }
    const std::string& rateDialog() const { return Rate().rateDialog; }
    bool activateCrosspromo() const { return Rate().activateCrosspromo; }

    // State, for the scene's tools and tests.
    float gameTime() const { return _gameTime; }
    int nextInterval() const { return _nextInterval; }
    Engine::GameObject* dialog() const { return dialog_.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    const RateSettings& Rate() const;
    double Now() const;
    // Play seconds of earlier launches and of this one.
    float PlaySeconds() const;
    bool makeDecision();
    bool launchForm();
    void rateEvent();
    void closeEvent();
    void Save();
    void ScheduleFlush();

    RateCallback rateCallback;
    float _gameTime = 0;
    int _nextInterval = 0;
    Engine::Ref<Engine::GameObject> dialog_;
    bool rated = false;
    bool loaded_ = false; // the module is on and the stored state was read
};

} // namespace Orsel
