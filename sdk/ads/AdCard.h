#pragma once
// What the ad mediation stand-in shows while an interstitial or a rewarded video plays: a UI
// canvas of its own over every other, drawn and pressed like the game's own screens. A dark cover
// takes every touch; the card on it names the ad's kind and zone and counts down, with a bar of
// its progress along the bottom edge. A press on the card is a click on the ad; the close control
// (after kCloseAfterSeconds) closes the ad early, and a rewarded video then pays nothing. The
// canvas follows the playing ad at every change the stand-in makes, lives across scene changes
// and goes when the ad ends.
#include "sdk/ads/AdMediation.h"

#include <optional>

namespace Sdk {

class AdCard {
public:
    static constexpr const char* kObjectName = "AdCard";
    // The card itself: a press on it is a click on the ad.
    static constexpr const char* kAdvertName = "Advert";
    static constexpr const char* kCloseName = "AdClose";
    // Over the cross-promotion pop-up and the banner, as the ad network's own view would be.
    static constexpr int kSortingOrder = 3000;
    // Seconds an ad plays before its close control appears.
    static constexpr float kCloseAfterSeconds = 2.0f;

    static bool MayClose(const PlayingAd& ad);
    // Builds, brings up to date or removes the canvas for the ad playing now (none: no canvas).
    // Without a running world nothing is shown.
    static void Follow(const std::optional<PlayingAd>& ad);
    static bool IsShown();
};

} // namespace Sdk
