/*
 * Turns content paths into cached assets. LoadAsset looks in the cache, then among the refused
 * paths, and only then has ReadAsset read the file, parse it, check its "type" and build the
 * object. Bytes come from the installed reader for paths under the content root, otherwise from
 * the disk. Root, reader, cache and refusals share one state in the engine context, so a change to
 * one setting also has to clear what depended on it.
 */
#include "engine/core/Resources.h"

#include "engine/core/AssetReader.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Engine {
namespace {
struct ResourceState : ContextPart {
    std::string root = "content";
    // Reads the content folder's files unless the host installed another reader.
    std::shared_ptr<AssetReader> reader;
    // Keyed by path alone, so a path holds one asset of one type at a time. The map owns the
    // assets; callers get plain pointers into it.
    std::map<std::string, std::unique_ptr<Asset>> cache;
    // Paths that gave no asset of a type, with the warning said once: content does not change
    // while the game runs, and callers ask again at every use.
    std::set<std::pair<std::string, std::string>> refused;
};
ResourceState& State() {
    return EngineContext::Current().Part<ResourceState>(EngineContext::Slot::Resources);
}
} // namespace

// Call this before SetAssetReader, since it drops the installed reader. Cached assets stay: a path
// loaded earlier keeps giving its old asset until Unload.
void Resources::SetContentRoot(std::string root) {
    State().root = std::move(root);
    State().reader = nullptr;
    State().refused.clear();
}

void Resources::SetAssetReader(std::shared_ptr<AssetReader> reader) {
    State().reader = std::move(reader);
    State().refused.clear();
}

std::string Resources::ContentPath(const std::string& path) {
    if (const auto& reader = State().reader) return reader->PathFor(path);
    return ContentRoot() + "/" + path;
}
const std::string& Resources::ContentRoot() { return State().root; }

namespace {
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}
} // namespace

ContentRead Resources::ReadContent(const std::string& filePath, std::string& bytes) {
    // A file of the content goes to the installed reader by its path within the content.
    const std::string prefix = ContentRoot() + "/";
    // With the root "content", "content/a.json" reaches the reader as "a.json". The slash in the
    // prefix keeps "content2/a.json" from matching.
    if (const auto& reader = State().reader; reader && filePath.compare(0, prefix.size(), prefix) == 0)
        return reader->Read(filePath.substr(prefix.size()), bytes);
    return ReadContentFile(filePath, bytes);
}

bool Resources::ContentMissing(const std::string& filePath) {
    const std::string prefix = ContentRoot() + "/";
    if (State().reader && filePath.compare(0, prefix.size(), prefix) == 0) return false;
    // Only these two errors prove absence. Any other, such as a folder without access rights,
    // gives false and leaves the cause to be reported by the read.
    return ::access(filePath.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

// `bytes` is replaced only on success; after Missing or Refused it still holds what the caller
// passed in.
ContentRead ReadContentFile(const std::string& filePath, std::string& bytes) {
    auto refuse = [&](const std::string& why) {
        Log::Warning("Content file " + filePath + " is " + why + "; it is not read");
        return ContentRead::Refused;
    };
    constexpr std::size_t MaxContentFileBytes = Resources::MaxContentFileBytes;
    // Without O_NONBLOCK, opening a pipe waits for a writer that never comes; the type is only
    // known once the file is open, and the descriptor (not the name) is what gets read.
    const int fd = ::open(filePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR
                   ? ContentRead::Missing
                   : refuse(std::string("unreadable: ") + std::strerror(errno));
    // Zeroed because KindOf also gets the mode after a failed fstat; a mode of 0 comes out as "not
    // a regular file".
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string kind = KindOf(info.st_mode);
        ::close(fd);
        return refuse(kind);
    }
    const std::string tooLarge =
        "larger than the content reader's limit of " + std::to_string(MaxContentFileBytes >> 20) + " MiB";
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (static_cast<std::uintmax_t>(info.st_size) > MaxContentFileBytes) {
        ::close(fd);
        return refuse(tooLarge);
    }
    // The size is read again while reading: a file may grow meanwhile.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    // The buffer's one extra byte lets a single read find the end: a 100-byte file gets 101 bytes
    // of room, the read returns 100, and the loop stops.
    std::size_t used = 0;
    while (true) {
        if (used == text.size()) {
            if (text.size() > MaxContentFileBytes) {
                ::close(fd);
                return refuse(tooLarge);
            }
            // Growth stops one byte over the limit, and filling that byte is what proves the file
            // too large. A file that reported size 0 starts with 1 byte and goes on to 2, 4, 8.
            text.resize(std::min(text.size() * 2, MaxContentFileBytes + 1));
        }
        const std::size_t asked = text.size() - used;
        const ssize_t n = ::read(fd, text.data() + used, asked);
        // A signal interrupted the call before any data arrived; nothing is lost by asking again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may overwrite errno.
            const int cause = errno;
            ::close(fd);
            return refuse(std::string("unreadable: ") + std::strerror(cause));
        }
        used += static_cast<std::size_t>(n);
        // A regular file reads short only at its end: no second call just to be told so.
        if (n == 0 || static_cast<std::size_t>(n) < asked) break;
    }
    ::close(fd);
    if (used > MaxContentFileBytes) return refuse(tooLarge);
    text.resize(used);
    bytes = std::move(text);
    return ContentRead::Read;
}

std::optional<nlohmann::json> Resources::ReadJson(const std::string& path, ContentRead* read) {
    std::string text;
    const auto file = ContentRoot() + "/" + path + ".json";
    const ContentRead outcome = ReadContent(file, text);
    // Tells about the bytes only: malformed JSON gives nullopt while `read` says Read.
    if (read) *read = outcome;
    if (outcome != ContentRead::Read) return std::nullopt;
    // The `false` turns exceptions off, so bad text gives a discarded value. A bare list or number
    // parses but is refused too, as callers look up fields by name.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Warning("Resource " + path + " is not a valid JSON object: " + file);
        return std::nullopt;
    }
    return json;
}

std::string JsonPreview(const nlohmann::json& value) {
    constexpr std::size_t longest = 60;
    switch (value.type()) {
    case nlohmann::json::value_t::array:
        return "a list of " + std::to_string(value.size()) + " items";
    case nlohmann::json::value_t::object:
        return "an object of " + std::to_string(value.size()) + " fields";
    case nlohmann::json::value_t::string: {
        const auto& text = value.get_ref<const std::string&>();
        const nlohmann::json shown = text.size() > longest ? text.substr(0, longest) + "..." : text;
        // The cut at 60 bytes may split a UTF-8 character. The replace handler puts a substitute
        // there, where the default one would throw.
        return shown.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    default:
        return value.dump();
    }
}

Asset* Resources::LoadAsset(const std::string& path, const char* typeName, Reader read, TypeTest isA,
                            bool sayMissing) {
    if (Asset* cached = Cached(path)) {
        // The test is a dynamic_cast, so a cached asset of a derived class passes too, while a
        // fresh read needs the exact type name.
        if (isA(*cached)) return cached;
        Log::Warning("Resource " + path + " is already loaded as another type than '" + typeName + "'");
        return nullptr;
    }
    auto& refused = State().refused;
    // Keyed by path and type: a path refused as one type can still load as another.
    if (refused.count({path, typeName})) return nullptr;
    bool missing = false;
    Asset* loaded = ReadAsset(path, typeName, read, missing);
    if (!loaded) {
        refused.emplace(path, typeName);
        // A malformed file has been said by the reading; a missing one is silent there.
        if (sayMissing && missing)
            Log::Warning("Resource " + path + " is missing: " + ContentRoot() + "/" + path + ".json");
    }
    return loaded;
}

Asset* Resources::ReadAsset(const std::string& path, const char* typeName, Reader read, bool& missing) {
    ContentRead outcome = ContentRead::Read;
    auto json = ReadJson(path, &outcome);
    missing = outcome == ContentRead::Missing;
    if (!json) return nullptr;
    const auto typeField = json->find("type");
    // A "type" that is absent or not a string becomes empty and fails the comparison below, where
    // get would throw on a number.
    const std::string type =
        typeField != json->end() && typeField->is_string() ? typeField->get<std::string>() : "";
    if (type != typeName) {
        Log::Warning("Resource " + path + " is a '" + type + "', not a '" + typeName + "'");
        return nullptr;
    }
    std::unique_ptr<Asset> asset;
    // Exceptions from the asset class end here, so a badly filled file costs the caller a null
    // pointer and not the game.
    try {
        asset = read(*json, path);
    } catch (const std::exception& e) {
        Log::Warning("Resource " + path + " could not be read: " + e.what());
        return nullptr;
    } catch (...) {
        Log::Warning("Resource " + path + " could not be read");
        return nullptr;
    }
    if (!asset) return nullptr;
    // Taken before the move, which leaves `asset` empty.
    Asset* raw = asset.get();
    Store(path, std::move(asset));
    return raw;
}

// Destroys the assets, so pointers handed out earlier dangle afterwards. The root and the reader
// stay.
void Resources::Unload() {
    State().cache.clear();
    State().refused.clear();
}

Asset* Resources::Cached(const std::string& path) {
    auto& cache = State().cache;
    auto it = cache.find(path);
    return it == cache.end() ? nullptr : it->second.get();
}

void Resources::Store(const std::string& path, std::unique_ptr<Asset> asset) {
    asset->path_ = path;
    // A name set by the asset class is kept; otherwise "ui/icons/star" gives "star".
    if (asset->Name().empty()) {
        const auto slash = path.rfind('/');
        asset->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
    }
    State().cache[path] = std::move(asset);
}

} // namespace Engine
