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
    // The picture's frame in pixels from each edge, for images drawn sliced: the corners keep
    // their size and the edges stretch along one axis only. All zero for a picture without one.
    struct Border {
        int left = 0, bottom = 0, right = 0, top = 0;
        bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    } border;
};

} // namespace Engine
