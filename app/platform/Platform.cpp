/*
 * Names the platform at compile time and picks the folder for the game's data, which comes from
 * SDL on Android and from the engine elsewhere.
 */
#include "app/platform/Platform.h"

#include "engine/core/Application.h"

#include <SDL_platform.h>
#ifdef __ANDROID__
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#endif

std::string PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__IPHONEOS__)
    return "iOS";
#elif defined(__MACOSX__)
    return "Mac OS X";
#elif defined(__WIN32__)
    return "Windows";
#elif defined(__LINUX__)
    return "Linux";
#else
    return "Unknown";
#endif
}

std::string PlatformDataFolder([[maybe_unused]] const std::string& organisation,
                               const std::string& productName) {
#ifdef __ANDROID__
    // The game is linked with SDL there (its activity loads both).
    if (char* path = SDL_GetPrefPath(organisation.c_str(), productName.c_str())) {
        std::string folder = path;
        SDL_free(path);
        // SDL's path ends with a separator, while files are joined with a "/" of their own. The
        // size test keeps a bare "/" whole.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return folder;
    }
#endif
    return Engine::DefaultDataFolder(productName);
}
