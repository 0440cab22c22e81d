/*
 * Shows one cross-promotion pop-up at a time and tells the caller how it ended. ShowPopup decides
 * by the configured rule and stores the handler, ClosePopup only notes the player's wish, and Tick
 * does the actual closing, on that wish or on timeout. All of them share one static State.
 */
#include "sdk/crosspromo/CrossPromo.h"

#include "engine/core/Log.h"
#include "sdk/SdkDriver.h"
#include "sdk/crosspromo/CrossPromoConfig.h"
#include "sdk/crosspromo/CrossPromoPopup.h"

#include <algorithm>

namespace Sdk {

namespace {
struct State {
    bool initialized = false;
    int requests = 0;
    bool showing = false;
    float remaining = 0;
    bool closeRequested = false;
    bool downloaded = false;
    CrossPromo::ClosedHandler onClosed;
};
State& S() {
    static State state;
    return state;
}
} // namespace

void CrossPromo::Init(std::function<void()> onComplete) {
    S().initialized = true;
    Engine::Log::Info("CrossPromo: initialised");
    if (onComplete) onComplete();
}

bool CrossPromo::IsInitialized() { return S().initialized; }

bool CrossPromo::ShowPopup(ClosedHandler onClosed) {
    auto& s = S();
    if (s.showing) return false;
    const auto& config = CrossPromoConfig::Current();
    ++s.requests;
    bool show = false;
    switch (config.rule) {
    case CrossPromoConfig::Rule::Never:
        show = false;
        break;
    case CrossPromoConfig::Rule::Always:
        show = true;
        break;
    case CrossPromoConfig::Rule::Every:
        // With every at 3, requests 3, 6 and 9 show. Refused requests count too, but calls made
        // while a pop-up is up returned earlier and do not.
        show = s.requests % config.every == 0;
        break;
    }
    // The handler is dropped uncalled here, so callers must go by the return value.
    if (!show) return false;
    s.showing = true;
    s.remaining = config.popupSeconds;
    s.closeRequested = false;
    s.downloaded = false;
    s.onClosed = std::move(onClosed);
    SdkDriver::Ensure();
    CrossPromoPopup::Open(config.bundle);
    Engine::Log::Info("CrossPromo: pop-up shown for " + config.bundle);
    return true;
}

bool CrossPromo::IsPopupShowing() { return S().showing; }

void CrossPromo::ClosePopup(bool downloaded) {
    auto& s = S();
    if (!s.showing) return;
    s.closeRequested = true;
    s.downloaded = downloaded;
}

void CrossPromo::Tick(float seconds) {
    auto& s = S();
    if (!s.showing) return;
    s.remaining -= std::max(0.0f, seconds);
    if (!s.closeRequested && s.remaining > 0) return;
    // Clear first: the handler may ask for the next pop-up.
    auto handler = std::move(s.onClosed);
    // Stays false on a timeout, since only ClosePopup can set it.
    const bool downloaded = s.downloaded;
    s.onClosed = nullptr;
    s.showing = false;
    Engine::Log::Info(s.closeRequested ? "CrossPromo: pop-up closed by the player"
                                       : "CrossPromo: pop-up timed out");
    s.closeRequested = false;
    CrossPromoPopup::Close();
    if (!handler) return;
    try {
        handler(downloaded, CrossPromoConfig::Current().bundle);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("CrossPromo: closed handler failed: ") + e.what());
    }
}

// Closes a showing pop-up without calling its handler, and restarts the request count at 0.
void CrossPromo::Reset() {
    CrossPromoPopup::Close();
    S() = State{};
}

} // namespace Sdk
