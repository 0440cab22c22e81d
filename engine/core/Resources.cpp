#include "engine/core/Resources.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace Engine {
namespace {
struct ResourceState {
    std::string root = "content";
    std::map<std::string, std::unique_ptr<Asset>> cache;
    // Paths that gave no asset of a type, with the warning said once: content does not change
    // while the game runs, and callers ask again at every use.
    std::set<std::pair<std::string, std::string>> refused;
};
ResourceState& State() {
    static ResourceState state;
    return state;
}
} // namespace

void Resources::SetContentRoot(std::string root) {
    State().root = std::move(root);
    State().refused.clear();
}
const std::string& Resources::ContentRoot() { return State().root; }

std::optional<nlohmann::json> Resources::ReadJson(const std::string& path) {
    std::string text;
    const auto file = ContentRoot() + "/" + path + ".json";
    if (!ReadFile(file, text)) return std::nullopt;
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("Resource " + path + " is not a valid JSON object: " + file);
        return std::nullopt;
    }
    return json;
}

std::string JsonPreview(const nlohmann::json& value) {
    constexpr std::size_t longest = 60;
    switch (value.type()) {
    case nlohmann::json::value_t::array:
        return "a list of " + std::to_string(value.size()) + " items";
    case nlohmann::json::value_t::object:
        return "an object of " + std::to_string(value.size()) + " fields";
    case nlohmann::json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        const nlohmann::json shown = text.size() > longest ? text.substr(0, longest) + "..." : text;
        return shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    default:
        return value.dump();
    }
}

Asset* Resources::LoadAsset(const std::string& path, const char* typeName, Reader read, TypeTest isA) {
    if (Asset* cached = Cached(path)) {
        if (isA(*cached)) return cached;
        Log::Warning("Resource " + path + " is already loaded as another type than '" + typeName + "'");
        return nullptr;
    }
    auto& refused = State().refused;
    if (refused.count({path, typeName})) return nullptr;
    Asset* loaded = ReadAsset(path, typeName, read);
    if (!loaded) refused.emplace(path, typeName);
    return loaded;
}

Asset* Resources::ReadAsset(const std::string& path, const char* typeName, Reader read) {
    auto json = ReadJson(path);
    if (!json) return nullptr;
    const auto typeField = json->find("type");
    const std::string type =
        typeField != json->end() && typeField->is_string() ? typeField->get<std::string>() : "";
    if (type != typeName) {
        Log::Warning("Resource " + path + " is a '" + type + "', not a '" + typeName + "'");
        return nullptr;
    }
    std::unique_ptr<Asset> asset;
    try {
        asset = read(*json, path);
    } catch (const std::exception& e) {
        Log::Warning("Resource " + path + " could not be read: " + e.what());
        return nullptr;
    } catch (...) {
        Log::Warning("Resource " + path + " could not be read");
        return nullptr;
    }
    if (!asset) return nullptr;
    Asset* raw = asset.get();
    Store(path, std::move(asset));
    return raw;
}

void Resources::Unload() {
    State().cache.clear();
    State().refused.clear();
}

Asset* Resources::Cached(const std::string& path) {
    auto& cache = State().cache;
    auto it = cache.find(path);
    return it == cache.end() ? nullptr : it->second.get();
}

void Resources::Store(const std::string& path, std::unique_ptr<Asset> asset) {
    asset->path_ = path;
    if (asset->Name().empty()) {
        const auto slash = path.rfind('/');
        asset->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    State().cache[path] = std::move(asset);
}

} // namespace Engine
