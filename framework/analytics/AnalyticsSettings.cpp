#include "framework/analytics/AnalyticsSettings.h"

#include "engine/core/Log.h"

namespace Orsel {

namespace {
template <class T> void Read(const nlohmann::json& json, const char* key, T& field, const std::string& path) {
    try {
        Engine::ReadField(json, key, field);
    } catch (const std::exception&) {
        Engine::Log::Warning(std::string("AnalyticsSettings: field ") + key + " of " + path +
                             " has the wrong type; default kept");
    }
}
} // namespace

std::unique_ptr<AnalyticsSettings> AnalyticsSettings::FromJson(const nlohmann::json& json,
                                                               const std::string& path) {
    auto settings = std::make_unique<AnalyticsSettings>();
    Read(json, "dayToTrackRetention", settings->dayToTrackRetention, path);
    Read(json, "homeScreen", settings->homeScreen, path);
    Read(json, "login", settings->login, path);
    Read(json, "share", settings->share, path);
    Read(json, "invite", settings->invite, path);
    Read(json, "rate", settings->rate, path);
    Read(json, "levelsToTrack", settings->levelsToTrack, path);
    Read(json, "movesAdded", settings->movesAdded, path);
    Read(json, "coinsAdded", settings->coinsAdded, path);
    Read(json, "numberOfInterstitialsToTrack", settings->numberOfInterstitialsToTrack, path);
    Read(json, "numberOfRewardedToTrack", settings->numberOfRewardedToTrack, path);
    return settings;
}

} // namespace Orsel
