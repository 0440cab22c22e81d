#include "engine/core/World.h"

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace Engine {
namespace {
struct CurrentWorld : ContextPart {
    World* world = nullptr;
};
World*& CurrentSlot() {
    return EngineContext::Current().Part<CurrentWorld>(EngineContext::Slot::World).world;
}

struct TemplateTable : ContextPart {
    std::unordered_map<std::string, TemplateBuilder> builders;
};
std::unordered_map<std::string, TemplateBuilder>& Templates() {
    return EngineContext::Current().Part<TemplateTable>(EngineContext::Slot::Templates).builders;
}
} // namespace

World::World() : scheduler_(*this) {
    if (World*& current = CurrentSlot())
        Log::Error("A second world was created; the first one stays current");
    else
        current = this;
}

World::~World() {
    // Entry points still run while the world closes (OnDisable, OnDestroy), and may create or
    // destroy objects; components added from here on are born dead.
    closing_ = true;
    for (int pass = 0; pass < 16 && !roots_.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& root : roots_)
            roots.emplace_back(root.get());
        for (auto& root : roots)
            if (GameObject* o = root.Get()) TearDown(*o);
        auto closing = std::move(roots_);
        roots_.clear();
        for (auto& root : closing)
            graveyard_.push_back(std::move(root));
    }
    scheduler_.Clear();
    graveyard_.clear();
    componentGraveyard_.clear();
    if (World*& current = CurrentSlot(); current == this) current = nullptr;
}

World& World::Get() { return *CurrentSlot(); }
World* World::Current() { return CurrentSlot(); }

// --- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    if (parent && (parent->dead_ || parent->dying_)) {
        // Under a dying parent the new object would be freed with it while still reading as alive.
        Log::Warning("CreateObject: parent " + parent->Name() + " is being destroyed; " + name +
                         " becomes a root",
                     parent);
        parent = nullptr;
    }
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        roots_.push_back(std::move(object));
    }
    if (building_) built_.emplace_back(&ref);
    return ref;
}

void World::TakeRoot(GameObject& object, std::unique_ptr<GameObject>& out) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots_.end()) return;
    out = std::move(*it);
    roots_.erase(it);
}

void World::AdoptRoot(std::unique_ptr<GameObject> object) { roots_.push_back(std::move(object)); }

void World::Release(GameObject& object) {
    std::unique_ptr<GameObject> owned;
    if (object.parent_) {
        auto& list = object.parent_->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list.end()) {
            owned = std::move(*it);
            list.erase(it);
        }
    } else {
        TakeRoot(object, owned);
    }
    if (owned) graveyard_.push_back(std::move(owned));
}

void World::Destroy(Object* target) {
    if (!target) return;
    if (!target->IsAlive()) {
        Log::Warning("Destroying " + target->Name() + " again; it is already destroyed", target);
        return;
    }
    // Asked twice in one frame: the first request stands.
    if (auto* object = dynamic_cast<GameObject*>(target)) {
        if (object->destroyQueued_ || object->dying_) return;
        object->destroyQueued_ = true;
    } else if (auto* component = dynamic_cast<Component*>(target)) {
        if (component->destroyQueued_ || component->dying_) return;
        component->destroyQueued_ = true;
    }
    destroyQueue_.emplace_back(target);
}

void World::AddPump(void (*pump)()) {
    if (pump && std::find(pumps_.begin(), pumps_.end(), pump) == pumps_.end()) pumps_.push_back(pump);
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.dead_ || object.dying_) return;
    if (object.parent_) {
        Log::Warning("DontDestroyOnLoad works on root objects; " + object.Name() + " is moved to the root",
                     &object);
        object.SetParent(nullptr);
    }
    object.persistent_ = true;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> list;
    RootObjects(list);
    return list;
}

void World::RootObjects(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& root : roots_)
        if (!root->dead_) out.push_back(root.get());
}

GameObject* World::FindObject(std::string_view path) const {
    const auto slash = path.find('/');
    const auto first = path.substr(0, slash);
    for (const auto& root : roots_) {
        if (root->dead_ || root->Name() != first) continue;
        if (slash == std::string_view::npos) return root.get();
        if (auto* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// --- templates

void World::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    Templates()[name] = std::move(builder);
}
bool World::HasTemplate(const std::string& name) { return Templates().count(name) > 0; }

GameObject* World::Instantiate(const std::string& templateName, GameObject* parent) {
    auto it = Templates().find(templateName);
    if (it == Templates().end()) {
        Log::Error("No object template named " + templateName);
        return nullptr;
    }
    BeginBuild();
    GameObject* made = nullptr;
    try {
        made = &it->second(*this, parent);
    } catch (const std::exception& e) {
        Log::Error("Template " + templateName + " failed: " + e.what());
    }
    EndBuild();
    return made;
}

// --- scenes

void World::RegisterScene(int buildIndex, const std::string& name, SceneBuilder builder) {
    scenes_[buildIndex] = SceneEntry{name, std::move(builder)};
}

bool World::HasScene(int buildIndex) const { return scenes_.count(buildIndex) > 0; }

int World::BuildIndexOf(const std::string& name) const {
    for (const auto& [index, entry] : scenes_)
        if (entry.name == name) return index;
    return -1;
}

void World::LoadScene(int buildIndex) {
    if (!HasScene(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    pendingLoad_ = buildIndex;
}

void World::LoadScene(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        Log::Error("Scene '" + name + "' is not in the build list");
        return;
    }
    pendingLoad_ = index;
}

void World::ApplyPendingLoad() {
    if (pendingLoad_ < 0) return;
    const int index = std::exchange(pendingLoad_, -1);
    LoadSceneNow(index);
}

void World::LoadSceneNow(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not in the build list");
        return;
    }
    std::vector<Ref<GameObject>> leaving;
    for (const auto& root : roots_)
        if (!root->persistent_) leaving.emplace_back(root.get());
    for (auto& root : leaving)
        if (GameObject* o = root.Get()) DestroyImmediate(o); // an earlier one's OnDestroy may have taken it

    active_ = SceneInfo{buildIndex, it->second.name};
    Log::Info("Scene loaded: " + active_.name + " (build index " + std::to_string(buildIndex) + ")");
    BeginBuild();
    try {
        it->second.builder(*this);
    } catch (const std::exception& e) {
        Log::Error("Scene " + active_.name + " failed to build: " + e.what());
    }
    EndBuild();
    RunStartSteps();
}

// --- time

bool World::SetTimeScale(float scale) {
    // A negative scale would run delays backwards and a non-finite one poisons game time for good.
    if (!std::isfinite(scale) || scale < 0) {
        Log::Warning("Time scale " + std::to_string(scale) + " refused; it stays " +
                     std::to_string(timeScale_));
        return false;
    }
    timeScale_ = scale;
    return true;
}

// --- time facade

namespace detail {
double GameTimeNow() { return CurrentSlot() ? CurrentSlot()->gameTime() : 0; }
double RealTimeNow() { return CurrentSlot() ? CurrentSlot()->realTime() : 0; }
long long FrameNow() { return CurrentSlot() ? CurrentSlot()->frameCount() : 0; }
} // namespace detail

float Time::deltaTime() { return CurrentSlot() ? CurrentSlot()->deltaTime() : 0; }
float Time::unscaledDeltaTime() { return CurrentSlot() ? CurrentSlot()->unscaledDeltaTime() : 0; }
double Time::time() { return CurrentSlot() ? CurrentSlot()->gameTime() : 0; }
double Time::realtimeSinceStartup() { return CurrentSlot() ? CurrentSlot()->realTime() : 0; }
float Time::timeScale() { return CurrentSlot() ? CurrentSlot()->timeScale() : 1; }
bool Time::SetTimeScale(float scale) { return CurrentSlot() && CurrentSlot()->SetTimeScale(scale); }
long long Time::frameCount() { return CurrentSlot() ? CurrentSlot()->frameCount() : 0; }

} // namespace Engine
