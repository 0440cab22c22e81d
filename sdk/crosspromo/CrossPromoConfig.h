#pragma once
// The cross-promotion stand-in's own rule for answering show requests, from "Sdk/CrossPromo".
#include "engine/core/Resources.h"

#include <string>

namespace Sdk {

class CrossPromoConfig : public Engine::Asset {
public:
    static constexpr const char* TypeName = "CrossPromoConfig";
    static constexpr const char* kResource = "Sdk/CrossPromo";
    static std::unique_ptr<CrossPromoConfig> FromJson(const nlohmann::json& json, const std::string& path);
    static const CrossPromoConfig& Current();

    enum class Rule { Never, Always, Every };
    Rule rule = Rule::Never;
    int every = 3;
    float popupSeconds = 3.0f;
    std::string bundle = "com.orsel.crosspromo";
};

} // namespace Sdk
