/*
 * Reads a named flag without inserting it; unset names are false.
 */
#include "engine/ui/Animator.h"

namespace Engine {

bool Animator::GetBool(const std::string& name) const {
    auto it = bools.find(name);
    return it != bools.end() && it->second;
}

} // namespace Engine
