#pragma once
// Two interstitial requests of fixed kinds for buttons and scene events to call. A game class,
// hence the global namespace.
#include "engine/core/Component.h"
#include "framework/ads/AdResult.h"

class ShowAd : public Engine::Component {
public:
    // True from a request until the first result for it arrives.
    static bool ShowingAd;

    void ShowInterstitialStatic();
    void ShowInterstitialVideo();

private:
    static void OnResult(Orsel::AdResult result);
};
