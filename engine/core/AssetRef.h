#pragma once
// A reference from one data asset to another, by resource path. The target's type only has to be
// complete where Get is called, so an asset can refer to assets of higher layers.
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <string>

namespace Engine {

template <class T> class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string p) : path(std::move(p)) {}
    std::string path;
    // The loaded asset, or nullptr when the path is empty, missing or of another type. A path that
    // leads nowhere is a fault of the referring asset: it is said once, not at every read.
    T* Get() const {
        if (path.empty()) return nullptr;
        T* asset = Resources::Load<T>(path);
        if (!asset && reported_ != path) {
            reported_ = path;
            Log::Warning("Resource " + path + " is missing or unusable; going on without it");
        }
        return asset;
    }
    explicit operator bool() const { return !path.empty(); }

private:
    mutable std::string reported_; // the path last reported as unusable
};

} // namespace Engine
