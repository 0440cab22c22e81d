/*
 * Loads SDL once, at first use, and keeps the outcome for the rest of the run. The define must
 * precede the include: with the header's call macros active, the member names in the lookups below
 * would themselves expand into calls of Get().
 */
#define SHOOTER_SDL_LIBRARY_ITSELF
#include "app/desktop/SdlLibrary.h"

#include "engine/core/SharedLibrary.h"

namespace {

struct Loaded {
    SdlLibrary functions;
    bool ok = false;
    std::string error;
};

// Never destroyed: the library stays loaded, and the window and audio are closed at exit.
const Loaded& Load() {
    static const Loaded* const loaded = [] {
        auto* l = new Loaded;
        static Engine::SharedLibrary& library =
            *new Engine::SharedLibrary({"libSDL2-2.0.so.0", "libSDL2.so"});
        bool found = library.IsOpen();
// After the first missing name && skips the remaining lookups, so their pointers stay null.
#define SHOOTER_FIND(f) found = found && library.Find(l->functions.f, #f);
        SHOOTER_SDL_FUNCTIONS(SHOOTER_FIND)
#undef SHOOTER_FIND
        l->ok = found;
        l->error = library.Error();
        return l;
    }();
    return *loaded;
}

} // namespace

bool SdlLibrary::Open(std::string& error) {
    if (Load().ok) return true;
    error = "the window library cannot be loaded: " + Load().error;
    return false;
}

const SdlLibrary& SdlLibrary::Get() { return Load().functions; }
