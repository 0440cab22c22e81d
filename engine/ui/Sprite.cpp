#include "engine/ui/Sprite.h"

namespace Engine {

std::unique_ptr<Sprite> Sprite::FromJson(const nlohmann::json& json, const std::string&) {
    auto sprite = std::make_unique<Sprite>();
    ReadField(json, "file", sprite->file);
    ReadField(json, "width", sprite->width);
    ReadField(json, "height", sprite->height);
    if (auto it = json.find("tint"); it != json.end() && it->is_array() && it->size() >= 3) {
        sprite->tint = Color{(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                             it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
    }
    return sprite;
}

} // namespace Engine
