#pragma once
// The ad mediation stand-in's banner as a player sees it: a UI canvas of its own, a strip at the
// edge the game asked for (the screen's width for a smart banner, else the configured size)
// naming the zone last requested. It takes no touches: what lies under it is still pressed.
#include "sdk/ads/AdMediation.h"

#include <optional>
#include <string>

namespace Sdk {

class AdBanner {
public:
    static constexpr const char* kObjectName = "AdBanner";
    // Over the game's canvases and the cross-promotion pop-up, under the full-screen ad's card.
    static constexpr int kSortingOrder = 2900;

    // Builds, brings up to date or removes the banner (no settings: no banner). Without a running
    // world nothing is shown.
    static void Follow(const std::optional<BannerSettings>& settings, const std::string& zone);
    static bool IsShown();
};

} // namespace Sdk
