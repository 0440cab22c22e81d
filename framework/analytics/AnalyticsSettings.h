#pragma once
// Which analytics events a game reports, and its milestones and retention days.
#include "engine/core/Resources.h"

#include <cstdint>
#include <vector>

namespace Orsel {

class AnalyticsSettings : public Engine::Asset {
public:
    static constexpr const char* TypeName = "AnalyticsSettings";
    // A field of the wrong type keeps its default, with a warning naming it.
    static std::unique_ptr<AnalyticsSettings> FromJson(const nlohmann::json& json, const std::string& path);

    std::vector<std::int32_t> dayToTrackRetention{3, 7, 28};
    bool homeScreen = false;
    bool login = false;
    bool share = false;
    bool invite = false;
    bool rate = false;
    std::vector<std::int32_t> levelsToTrack;
    bool movesAdded = false;
    bool coinsAdded = false;
    std::vector<std::int32_t> numberOfInterstitialsToTrack{100, 200, 300};
    std::vector<std::int32_t> numberOfRewardedToTrack{25, 50, 100};
};

} // namespace Orsel
