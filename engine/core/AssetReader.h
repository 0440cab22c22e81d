#pragma once
// Where the content's files come from. Every reader of the content (data assets, pictures,
// sounds, levels, the application settings, the localisation table) goes through
// Resources::ReadContent, which hands the files under the content root to the installed reader:
// files of this machine by default, the package's assets on a phone (whose host installs a reader
// of its own, for example through SDL's file streams).
#include "engine/core/Resources.h"

#include <string>

namespace Engine {

class AssetReader {
public:
    virtual ~AssetReader() = default;
    // The whole file at `path` (relative to the content, "/"-separated), under the same rules as
    // the files' reader: Missing when there is none, Refused (with a warning) when it cannot or
    // must not be read.
    virtual ContentRead Read(const std::string& path, std::string& bytes) = 0;
    // The name under which a library that opens files itself finds `path`.
    virtual std::string PathFor(const std::string& path) const = 0;
};

} // namespace Engine
