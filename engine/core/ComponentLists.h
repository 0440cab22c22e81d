#pragma once
// The world's lists of components: every attached, not torn-down component, and those of them
// whose type has per-frame steps. A removed component leaves a hole (nullptr) that is closed only
// between frames, so the lists may be walked by index while entry points add and destroy
// components; each component knows its place in every list, so removing one costs no search.
#include "engine/core/Component.h"

#include <cstddef>
#include <vector>

namespace Engine {

class ComponentLists {
public:
    void Add(Component& component);
    void Remove(Component& component);
    // Closes the holes and tells every component its new place; between frames only.
    void CloseHoles();
    bool HasHoles() const { return holes_ > 0; }

    const std::vector<Component*>& all() const { return all_; }
    const std::vector<Component*>& updaters() const { return updaters_; }
    const std::vector<Component*>& lateUpdaters() const { return lateUpdaters_; }

private:
    std::vector<Component*> all_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::size_t holes_ = 0;
};

} // namespace Engine
