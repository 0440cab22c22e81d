/*
 * Loads a whole content file through an SDL stream into a local buffer, and hands it to the caller
 * only once every byte has arrived.
 */
#include "app/desktop/SdlAssetReader.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <SDL.h>

#include "app/desktop/SdlLibrary.h" // last: SDL calls go through the loaded library

Engine::ContentRead SdlAssetReader::Read(const std::string& path, std::string& bytes) {
    const std::string file = PathFor(path);
    std::string error;
    if (!SdlLibrary::Open(error)) {
        Engine::Log::Warning("Content file " + file + " is unreadable: " + error + "; it is not read");
        return Engine::ContentRead::Refused;
    }
    SDL_RWops* stream = SDL_RWFromFile(file.c_str(), "rb");
    // Any failure to open counts as missing, without a warning.
    if (!stream) return Engine::ContentRead::Missing;
    constexpr std::size_t limit = Engine::Resources::MaxContentFileBytes;
    const Sint64 size = SDL_RWsize(stream);
    // A file of exactly the limit passes.
    if (size < 0 || static_cast<std::size_t>(size) > limit) {
        SDL_RWclose(stream);
        Engine::Log::Warning(
            "Content file " + file + " is " +
            (size < 0 ? std::string("not a regular file") : "larger than the content reader's limit") +
            "; it is not read");
        return Engine::ContentRead::Refused;
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    std::size_t used = 0;
    // One read may return less than asked: 10 bytes may come as 6, then 4. An empty file skips the
    // loop and succeeds.
    while (used < text.size()) {
        const std::size_t n = SDL_RWread(stream, text.data() + used, 1, text.size() - used);
        // Zero means the end or an error; the length check below refuses both if bytes are still
        // due.
        if (n == 0) break;
        used += n;
    }
    SDL_RWclose(stream);
    if (used != text.size()) {
        Engine::Log::Warning("Content file " + file + " is unreadable: it ended early; it is not read");
        return Engine::ContentRead::Refused;
    }
    bytes = std::move(text);
    return Engine::ContentRead::Read;
}
