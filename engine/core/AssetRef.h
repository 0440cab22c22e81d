#pragma once
// A reference from one data asset to another, by resource path. The target's type only has to be
// complete where Get is called, so an asset can refer to assets of higher layers.
#include "engine/core/Resources.h"

#include <string>

namespace Engine {

template <class T> class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string p) : path(std::move(p)) {}
    std::string path;
    // The loaded asset, or nullptr when the path is empty, missing or of another type.
    T* Get() const { return path.empty() ? nullptr : Resources::Load<T>(path); }
    explicit operator bool() const { return !path.empty(); }
};

} // namespace Engine
