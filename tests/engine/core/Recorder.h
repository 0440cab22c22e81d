#pragma once
// A component that writes every entry point it receives into a shared journal, so that tests can
// assert on the exact order of the lifecycle.
#include "engine/core/Component.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace EngineTests {

using Journal = std::vector<std::string>;

class Recorder : public Engine::Component {
public:
    explicit Recorder(Journal& journal, std::string label = {})
        : journal_(&journal), label_(std::move(label)) {}

    // Optional hooks, run after the entry point was written down.
    std::function<void(Recorder&)> onCreate, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void OnCreate() override { Note("Create", onCreate); }
    void OnEnable() override { Note("Enable", onEnable); }
    void OnStart() override { Note("Start", onStart); }
    void OnUpdate() override { Note("Update", onUpdate); }
    void OnLateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void OnDisable() override { Note("Disable", onDisable); }
    void OnDestroy() override { Note("Destroy", onDestroy); }
    void OnPause(bool paused) override {
        journal_->push_back(std::string(paused ? "Pause:" : "Resume:") + Label());
    }
    void OnQuit() override { journal_->push_back("Quit:" + Label()); }

    std::string Label() const { return label_.empty() ? Name() : label_; }

private:
    void Note(const char* entry, const std::function<void(Recorder&)>& hook) {
        journal_->push_back(std::string(entry) + ":" + Label());
        if (hook) hook(*this);
    }
    Journal* journal_;
    std::string label_;
};

// Entries of the journal that start with `prefix` (for example "Start:").
inline Journal Only(const Journal& journal, const std::string& prefix) {
    Journal out;
    for (const auto& e : journal)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

inline long IndexOf(const Journal& journal, const std::string& entry) {
    auto it = std::find(journal.begin(), journal.end(), entry);
    return it == journal.end() ? -1 : static_cast<long>(it - journal.begin());
}

inline long Count(const Journal& journal, const std::string& entry) {
    return static_cast<long>(std::count(journal.begin(), journal.end(), entry));
}

} // namespace EngineTests
