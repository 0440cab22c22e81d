/*
 * Turns the promotion asset's JSON into settings and hands out the set in force. Parsing overlays
 * the file's fields on the class defaults, then clamps the numbers; lookup prefers the loaded
 * asset and otherwise answers with plain defaults.
 */
#include "sdk/crosspromo/CrossPromoConfig.h"

#include "engine/core/AssetFields.h"
#include "engine/core/Log.h"
#include "sdk/SdkFolder.h"

#include <algorithm>

namespace Sdk {

std::unique_ptr<CrossPromoConfig> CrossPromoConfig::FromJson(const nlohmann::json& json,
                                                             const std::string& path) {
    auto config = std::make_unique<CrossPromoConfig>();
    const Engine::AssetFields fields(json, "CrossPromoConfig " + path);
    std::string rule = "never";
    fields.Read("rule", rule);
    if (rule == "always")
        config->rule = Rule::Always;
    else if (rule == "every")
        config->rule = Rule::Every;
    else if (rule != "never")
        Engine::Log::Warning("CrossPromo: unknown rule '" + rule + "' in " + path + ", using never");
    fields.Read("every", config->every);
    fields.Read("popupSeconds", config->popupSeconds);
    fields.Read("bundle", config->bundle);
    // Clamped after reading: an every of 0 or -4 becomes 1.
    config->every = std::max(1, config->every);
    config->popupSeconds = std::max(0.0f, config->popupSeconds);
    return config;
}

const CrossPromoConfig& CrossPromoConfig::Current() {
    if (const auto* loaded = SdkSettings<CrossPromoConfig>(kResource)) return *loaded;
    // Static, because the caller gets a reference that must outlive this call.
    static const CrossPromoConfig defaults;
    return defaults;
}

} // namespace Sdk
