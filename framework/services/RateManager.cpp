#include "framework/services/RateManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Saturating.h"
#include "engine/ui/Button.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/LogoSceneManager.h"
#include "framework/core/MessageManager.h"
#include "framework/core/SaveVault.h"
#include "framework/core/SaveVaultFormat.h"
#include "framework/core/SingletonComponent.h"
#include "framework/services/StoreReview.h"
#include "framework/ui/Popup.h"
#include "sdk/crosspromo/CrossPromo.h"

#include <cmath>
#include <cstdint>

namespace Orsel {
namespace {
Engine::Ref<RateManager> instance;

// A value of another type under one of the manager's keys (a hand-edited save file) must not
// stop the game: the manager goes on with the default, and the next save writes a sound value.
int ReadInt(const char* key, int fallback) { return SaveVault::TryGetInt(key, fallback).value_or(fallback); }
float ReadFloat(const char* key, float fallback) {
    return SaveVault::TryGetFloat(key, fallback).value_or(fallback);
}
} // namespace

RateManager* RateManager::Instance() { return instance.Get(); }

const RateSettings& RateManager::Rate() const {
    static const RateSettings defaults;
    if (settings)
        if (RateSettings* rate = settings->rateSettings.Get()) return *rate;
    return defaults;
}

double RateManager::Now() const { return Engine::Time::time(); }

// Play time is kept and compared in single precision, as it is stored.
float RateManager::PlaySeconds() const { return _gameTime + static_cast<float>(Now()); }

// The managers' rule, with the duplicate removed at once rather than at the end of the frame.
void RateManager::OnCreate() { ClaimSingleton(instance, *this, /*immediately=*/true); }

void RateManager::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void RateManager::OnStart() {
    if (!settings)
        if (auto* logo = GetComponentInParent<LogoSceneManager>()) settings = logo->settings();
    if (!settings || !settings->LoadRateManager) return;
    _gameTime = ReadFloat(GameTimeKey, static_cast<float>(Now()));
    if (!std::isfinite(_gameTime) || _gameTime < 0 || _gameTime > MaxPlaySeconds) {
        // A damaged or hand-edited value; beyond this bound the minute arithmetic loses its
        // precision and the prompt would be due at every offered moment.
        Engine::Log::Warning(std::string(BadPlayTimeLog) + SaveVaultFormat::FormatFloat(_gameTime), this);
        _gameTime = static_cast<float>(Now());
    }
    _nextInterval = Engine::Application::isDebugBuild() ? debugTriggerInMinutes()
                                                        : ReadInt(NextIntervalKey, firstTriggerInMinutes());
    loaded_ = true;
    if (activateCrosspromo()) Sdk::CrossPromo::Init();
}

bool RateManager::TryToShowRate(RateCallback callback) {
    RateManager* manager = Instance();
    if (!manager) return false;
    manager->rateCallback = std::move(callback);
    // Switched off by the settings: the player is never prompted (the rate button still works).
    if (!manager->loaded_) return false;
    // One dialog at a time: a second one over it would leave the first one without a way to close.
    if (manager->dialog_) return false;
    if (!manager->makeDecision()) return false;
    return manager->launchForm();
}

void RateManager::ButtonRateAction(RateCallback callback) {
    RateManager* manager = Instance();
    if (!manager) return;
    manager->rateEvent();
    if (callback) callback(true);
}

bool RateManager::makeDecision() {
    if (ReadInt(RatedKey, 0) >= 1 && !Engine::Application::isDebugBuild()) return false;
    Save();
    return PlaySeconds() / 60.0f >= static_cast<float>(_nextInterval);
}

bool RateManager::launchForm() {
    rated = false;
    // Clamped before the conversion, which is undefined for a value that an int cannot hold.
    const float minutes = std::ceil(PlaySeconds() / 60.0f);
    const int whole = minutes >= 2147483647.0f    ? INT32_MAX
                      : minutes <= -2147483648.0f ? INT32_MIN
                                                  : static_cast<int>(minutes);
    _nextInterval = Engine::SaturatingAdd(whole, intervalMinutes());
    Save();

    Engine::GameObject* made = Engine::World::Get().Instantiate(rateDialog(), nullptr);
    if (!made) {
        // Nothing was shown, so nothing is reported; the next trigger has moved all the same,
        // which keeps a broken template from being retried at every offered moment.
        Engine::Log::Warning(DialogFailedLog + rateDialog(), this);
        return false;
    }
    dialog_ = made;
    // A dialog that is a pop-up panel fades in (and, closed, out again before it goes).
    if (auto* popup = made->GetComponent<Popup>()) {
        popup->Initialize();
        popup->Show();
    }
    std::vector<Engine::Button*> buttons;
    made->GetComponentsInChildren<Engine::Button>(buttons, false);
    for (Engine::Button* button : buttons) {
        if (button->gameObject().tag == RateButtonTag)
            button->onClick.AddListener(Engine::Delegate<void()>::Bind(this, &RateManager::rateEvent));
        button->onClick.AddListener(Engine::Delegate<void()>::Bind(this, &RateManager::closeEvent));
    }
    MessageManager::main().PostNotification(TrackShowRatePopupMessageID);
    return true;
}

void RateManager::rateEvent() {
    rated = true;
    SaveVault::SetInt(RatedKey, 1);
    const std::string& url = Engine::Application::platform() == "iOS" ? rateIOSURL()
                             : isAmazonStore()                        ? rateAmazonURL()
                                                                      : rateGooglePlayURL();
    StoreReview::AskForReview(url);
    MessageManager::main().PostNotification(TrackRateMessageID);
}

void RateManager::closeEvent() {
    // The dialog is gone after its first click; a second click in the same frame does nothing.
    if (!dialog_) return;
    if (rateCallback) rateCallback(false);
    if (Engine::GameObject* shown = dialog_.Get()) {
        if (auto* popup = shown->GetComponent<Popup>())
            popup->Hide(false);
        else
            Engine::World::Get().Destroy(shown);
    }
    dialog_.Reset();
}

void RateManager::Save() {
    // Only a manager that read the stored state may write it back: a switched-off or not yet
    // started manager would otherwise replace the player's accumulated play time with zero.
    if (!loaded_) return;
    SaveVault::SetFloat(GameTimeKey, PlaySeconds());
    SaveVault::SetInt(NextIntervalKey, _nextInterval);
}

void RateManager::OnDisable() { Save(); }

// The play time is saved before every flush: quitting flushes before the manager is disabled,
// and the play time since the last offered moment would otherwise never reach the file.
void RateManager::OnPause(bool) { ScheduleFlush(); }
void RateManager::OnQuit() { ScheduleFlush(); }

void RateManager::ScheduleFlush() {
    Save();
    Dispatcher::InvokeAsync([] { SaveVault::Flush(); });
}

} // namespace Orsel
