/*
 * Builds the rate-prompt settings from a JSON object: FromJson starts from the defaults declared
 * in the class and lets each field that reads well overwrite its own.
 */
#include "framework/services/RateSettings.h"
#include "engine/core/AssetFields.h"

namespace Orsel {
std::unique_ptr<RateSettings> RateSettings::FromJson(const nlohmann::json& json, const std::string& path) {
    auto s = std::make_unique<RateSettings>();
    // The label carries the asset's path, so that a warning about a bad field can be traced to its
    // asset.
    const Engine::AssetFields fields(json, "RateSettings " + path);
    fields.Read("rateGooglePlayURL", s->rateGooglePlayURL);
    fields.Read("rateIOSURL", s->rateIOSURL);
    fields.Read("rateAmazonURL", s->rateAmazonURL);
    fields.Read("isAmazonStore", s->isAmazonStore);
    // A negative interval would make the prompt due at every offered moment.
    fields.ReadCount("firstTriggerInMinutes", s->firstTriggerInMinutes);
    fields.ReadCount("intervalMinutes", s->intervalMinutes);
    fields.Read("afterLevel", s->afterLevel);
    fields.ReadCount("debugTriggerInMinutes", s->debugTriggerInMinutes);
    fields.Read("rateDialog", s->rateDialog);
    fields.Read("activateCrosspromo", s->activateCrosspromo);
    return s;
}

} // namespace Orsel
