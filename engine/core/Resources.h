#pragma once
// Typed assets loaded by path from the content folder. A data asset is a JSON file
// "<content>/<path>.json" whose "type" names the asset class; the class provides
//   static constexpr const char* TypeName = "...";
//   static std::unique_ptr<T> FromJson(const nlohmann::json&, const std::string& path);
// Loaded assets are cached and shared by every reader; Load returns nullptr when the file is
// missing, malformed (with a warning) or of another type.
#include "engine/core/AssetFields.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Engine {

class Asset : public Object {
public:
    using Object::Object;
    const std::string& Path() const { return path_; }

private:
    friend class Resources;
    std::string path_;
};

class Resources {
public:
    static void SetContentRoot(std::string root);
    static const std::string& ContentRoot();

    template <class T> static T* Load(const std::string& path) {
        if (Asset* cached = Cached(path)) {
            T* typed = dynamic_cast<T*>(cached);
            if (!typed)
                Log::Warning("Resource " + path + " is already loaded as another type than '" + T::TypeName +
                             "'");
            return typed;
        }
        auto json = ReadJson(path);
        if (!json) return nullptr;
        const auto typeField = json->find("type");
        const std::string type =
            typeField != json->end() && typeField->is_string() ? typeField->get<std::string>() : "";
        if (type != T::TypeName) {
            if (Log::IsEnabled(LogLevel::Warning))
                Log::Warning("Resource " + path + " is a '" + type + "', not a '" + T::TypeName + "'");
            return nullptr;
        }
        std::unique_ptr<T> asset;
        try {
            asset = T::FromJson(*json, path);
        } catch (const std::exception& e) {
            Log::Warning("Resource " + path + " could not be read: " + e.what());
            return nullptr;
        } catch (...) {
            Log::Warning("Resource " + path + " could not be read");
            return nullptr;
        }
        if (!asset) return nullptr;
        T* raw = asset.get();
        Store(path, std::move(asset));
        return raw;
    }

    // The parsed JSON of "<content>/<path>.json"; nullopt when missing or malformed (warning).
    static std::optional<nlohmann::json> ReadJson(const std::string& path);
    // Drops every cached asset (tests).
    static void Unload();

private:
    static Asset* Cached(const std::string& path);
    static void Store(const std::string& path, std::unique_ptr<Asset> asset);
};

} // namespace Engine
