/*
 * Builds a Sprite from JSON over the defaults of a new one. A tint or border that was read but
 * does not qualify goes to AssetFields::Unusable instead of being stored.
 */
#include "engine/ui/Sprite.h"
#include "engine/core/AssetFields.h"

namespace Engine {

std::unique_ptr<Sprite> Sprite::FromJson(const nlohmann::json& json, const std::string& path) {
    auto sprite = std::make_unique<Sprite>();
    const AssetFields fields(json, "Sprite " + path);
    fields.Read("file", sprite->file);
    fields.Read("width", sprite->width);
    fields.Read("height", sprite->height);
    std::vector<float> tint;
    fields.Read("tint", tint);
    // Three numbers mean an opaque colour: [1, 0, 0] becomes {1, 0, 0, 1}.
    if (tint.size() == 3 || tint.size() == 4)
        sprite->tint = Color{tint[0], tint[1], tint[2], tint.size() > 3 ? tint[3] : 1.0f};
    else if (!tint.empty())
        fields.Unusable("tint");
    // [left, bottom, right, top]; a border wider than the picture could not be drawn.
    std::vector<int> border;
    fields.Read("border", border);
    // Opposite borders may meet but not overlap: at width 64, left 40 with right 24 passes and 25
    // does not. A size of 0 or less skips its check, so width and height must be read first.
    const bool inPicture = border.size() == 4 && border[0] >= 0 && border[1] >= 0 && border[2] >= 0 &&
                           border[3] >= 0 && (sprite->width <= 0 || border[0] + border[2] <= sprite->width) &&
                           (sprite->height <= 0 || border[1] + border[3] <= sprite->height);
    if (inPicture)
        sprite->border = {border[0], border[1], border[2], border[3]};
    else if (!border.empty())
        fields.Unusable("border");
    return sprite;
}

} // namespace Engine
