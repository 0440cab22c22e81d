#pragma once
// Settings of the rate prompt, a sub-asset of the framework settings ("rateSettings").
#include "engine/core/Resources.h"

#include <string>

namespace Orsel {

class RateSettings : public Engine::Asset {
public:
    static constexpr const char* TypeName = "RateSettings";
    // A field of the wrong type keeps its default and logs a warning naming the field.
    static std::unique_ptr<RateSettings> FromJson(const nlohmann::json& json, const std::string& path);

    // Store-page prefixes; each game completes them with its own store identifier.
    std::string rateGooglePlayURL = "https://play.google.com/store/apps/details?id=";
    std::string rateIOSURL = "https://apps.apple.com/app/id";
    std::string rateAmazonURL = "https://www.amazon.com/gp/mas/dl/android?p=";
    bool isAmazonStore = false;
    int firstTriggerInMinutes = 90;
    int intervalMinutes = 20;
    int afterLevel = 20;
    int debugTriggerInMinutes = 5;
    std::string rateDialog; // canvas object template name
    bool activateCrosspromo = false;
};

} // namespace Orsel
