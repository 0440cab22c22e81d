#pragma once
// The build list of scenes (index, name and builder of each), which one is active, and the load
// asked for during a frame, which the frame loop carries out at the start of the next one.
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace Engine {

class World;

struct SceneInfo {
    int buildIndex = -1;
    std::string name;
};

// Builds a scene's objects. Components added here get their creation steps only after the whole
// scene has been built.
using SceneBuilder = std::function<void(World&)>;

class SceneRegistry {
public:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };

    void Register(int buildIndex, const std::string& name, SceneBuilder builder);
    int Count() const { return static_cast<int>(scenes_.size()); }
    bool Has(int buildIndex) const { return scenes_.count(buildIndex) > 0; }
    int BuildIndexOf(const std::string& name) const; // -1 when unknown
    // nullptr, with an error line, when the index is not in the build list.
    const Entry* Find(int buildIndex) const;

    // Asks for a load at the start of the next frame; an unknown scene logs an error instead.
    void RequestLoad(int buildIndex);
    void RequestLoad(const std::string& name);
    // The load asked for, forgotten as it is returned; -1 when none was.
    int TakePendingLoad() { return std::exchange(pendingLoad_, -1); }

    const SceneInfo& active() const { return active_; }
    void SetActive(int buildIndex, const std::string& name) { active_ = SceneInfo{buildIndex, name}; }

private:
    std::map<int, Entry> scenes_;
    SceneInfo active_;
    int pendingLoad_ = -1;
};

} // namespace Engine
