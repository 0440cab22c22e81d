#pragma once
// Runs one call into a component's code the way every entry point runs: an exception becomes an
// error line naming the entry and the component, and the frame goes on. The frame loop, routines
// and pointer events all go through here, so a failure reads the same wherever it happens.
#include "engine/core/Log.h"

#include <exception>
#include <string>

namespace Engine {

template <class F> void RunGuarded(const Object& context, const char* entry, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception in ") + entry + ": " + e.what(), &context);
    } catch (...) {
        Log::Error(std::string("Unknown exception in ") + entry, &context);
    }
}

} // namespace Engine
