#include "framework/services/RateSettings.h"

namespace Orsel {
namespace {
template <class T>
void Field(const nlohmann::json& json, const std::string& path, const char* key, T& field) {
    try {
        Engine::ReadField(json, key, field);
    } catch (const nlohmann::json::exception&) {
        Engine::Log::Warning("RateSettings " + path + ": field '" + key +
                             "' has an unusable value; the default is kept");
    }
}
} // namespace

std::unique_ptr<RateSettings> RateSettings::FromJson(const nlohmann::json& json, const std::string& path) {
    auto s = std::make_unique<RateSettings>();
    Field(json, path, "rateGooglePlayURL", s->rateGooglePlayURL);
    Field(json, path, "rateIOSURL", s->rateIOSURL);
    Field(json, path, "rateAmazonURL", s->rateAmazonURL);
    Field(json, path, "isAmazonStore", s->isAmazonStore);
    Field(json, path, "firstTriggerInMinutes", s->firstTriggerInMinutes);
    Field(json, path, "intervalMinutes", s->intervalMinutes);
    Field(json, path, "afterLevel", s->afterLevel);
    Field(json, path, "debugTriggerInMinutes", s->debugTriggerInMinutes);
    Field(json, path, "rateDialog", s->rateDialog);
    Field(json, path, "activateCrosspromo", s->activateCrosspromo);
    return s;
}

} // namespace Orsel
