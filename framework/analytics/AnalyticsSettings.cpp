/*
 * Builds analytics settings from a JSON asset, starting from the defaults declared in the class
 * and reading each field over them.
 */
#include "framework/analytics/AnalyticsSettings.h"

#include "engine/core/AssetFields.h"
#include "engine/core/Log.h"

namespace Orsel {

std::unique_ptr<AnalyticsSettings> AnalyticsSettings::FromJson(const nlohmann::json& json,
                                                               const std::string& path) {
    auto settings = std::make_unique<AnalyticsSettings>();
    // The label carries the asset path, so path "a.json" gives "AnalyticsSettings a.json".
    const Engine::AssetFields fields(json, "AnalyticsSettings " + path);
    // Keys are plain text tied to the asset files; renaming a member must not change its key.
    // Given as a string, this list stays {3, 7, 28}.
    fields.Read("dayToTrackRetention", settings->dayToTrackRetention);
    fields.Read("homeScreen", settings->homeScreen);
    fields.Read("login", settings->login);
    fields.Read("share", settings->share);
    fields.Read("invite", settings->invite);
    fields.Read("rate", settings->rate);
    fields.Read("levelsToTrack", settings->levelsToTrack);
    fields.Read("movesAdded", settings->movesAdded);
    fields.Read("coinsAdded", settings->coinsAdded);
    fields.Read("numberOfInterstitialsToTrack", settings->numberOfInterstitialsToTrack);
    fields.Read("numberOfRewardedToTrack", settings->numberOfRewardedToTrack);
    return settings;
}

} // namespace Orsel
