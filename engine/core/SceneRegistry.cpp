/*
 * Keeps the build list and turns a request, by index or by name, into one pending index. Requests
 * are checked against the list first: an unknown scene logs an error and leaves an earlier request
 * standing, while a valid one replaces it.
 */
#include "engine/core/SceneRegistry.h"

#include "engine/core/Log.h"

#include <string>
#include <utility>

namespace Engine {
namespace {
void NotInBuildList(int buildIndex) {
    Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
}
} // namespace

void SceneRegistry::Register(int buildIndex, const std::string& name, SceneBuilder builder) {
    // Registering an index again replaces its scene.
    scenes_[buildIndex] = Entry{name, std::move(builder)};
}

int SceneRegistry::BuildIndexOf(const std::string& name) const {
    // The map runs in index order, so of two scenes with the same name the lower index wins.
    for (const auto& [index, entry] : scenes_)
        if (entry.name == name) return index;
    return -1;
}

const SceneRegistry::Entry* SceneRegistry::Find(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    if (it != scenes_.end()) return &it->second;
    NotInBuildList(buildIndex);
    return nullptr;
}

void SceneRegistry::RequestLoad(int buildIndex) {
    if (!Has(buildIndex)) {
        NotInBuildList(buildIndex);
        return;
    }
    pendingLoad_ = buildIndex;
}

void SceneRegistry::RequestLoad(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the build list");
        return;
    }
    pendingLoad_ = index;
}

} // namespace Engine
