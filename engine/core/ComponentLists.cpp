/*
 * Files each component by its frameSteps_ bits into up to three lists and stores its index per
 * list in the component, so Remove can blank entries in place and CloseHoles can compact them
 * later.
 */
#include "engine/core/ComponentLists.h"

namespace Engine {
namespace {

void Append(std::vector<Component*>& list, std::size_t& slot, Component& component) {
    slot = list.size();
    list.push_back(&component);
}

void ClearSlot(std::vector<Component*>& list, std::size_t& slot, std::size_t& holes) {
    if (slot < list.size()) {
        list[slot] = nullptr;
        ++holes;
    }
    // Resetting the slot keeps a second Remove from blanking an entry that has since taken the
    // same index.
    slot = Component::kNoSlot;
}

void Compact(std::vector<Component*>& list, std::size_t Component::*slot) {
    std::size_t out = 0;
    for (Component* c : list)
        if (c) {
            // Writes land at or before the entry being read: [A, null, B] becomes [A, B], and B's
            // slot goes from 2 to 1.
            c->*slot = out;
            list[out++] = c;
        }
    list.resize(out);
}

} // namespace

void ComponentLists::Add(Component& c) {
    Append(all_, c.slot_, c);
    if (c.frameSteps_ & Component::kUpdates) Append(updaters_, c.updateSlot_, c);
    if (c.frameSteps_ & Component::kLateUpdates) Append(lateUpdaters_, c.lateSlot_, c);
}

void ComponentLists::Remove(Component& c) {
    ClearSlot(all_, c.slot_, holes_);
    ClearSlot(updaters_, c.updateSlot_, holes_);
    ClearSlot(lateUpdaters_, c.lateSlot_, holes_);
}

void ComponentLists::CloseHoles() {
    if (holes_ == 0) return;
    Compact(all_, &Component::slot_);
    Compact(updaters_, &Component::updateSlot_);
    Compact(lateUpdaters_, &Component::lateSlot_);
    holes_ = 0;
}

} // namespace Engine
