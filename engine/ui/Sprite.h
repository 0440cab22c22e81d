#pragma once
#include "engine/core/Resources.h"
#include "engine/math/Vector.h"

namespace Engine {

// A picture asset; the drawing host reads the file, headless runs only keep the facts.
class Sprite : public Asset {
public:
    static constexpr const char* TypeName = "Sprite";
    static std::unique_ptr<Sprite> FromJson(const nlohmann::json& json, const std::string& path);
    std::string file; // picture file beside the asset, may be empty
    int width = 0, height = 0;
    Color tint; // colour used when there is no picture to draw
};

} // namespace Engine
