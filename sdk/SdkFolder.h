#pragma once
// The stand-ins' settings live in the content folder's "Sdk" folder.
#include "engine/core/Resources.h"

#include <string>

namespace Sdk {

// Whether the content folder has no Sdk folder at all (which the content check at the start has
// said already, for all of its files). Looked at once per content folder, not at every request
// that reads the settings.
bool SdkFolderMissing();

// A stand-in's settings file under the Sdk folder; nullptr when it cannot be used. A file missing
// from the folder is said, once; a missing folder has been said at the start.
template <class T> const T* SdkSettings(const std::string& resource) {
    return SdkFolderMissing() ? Engine::Resources::Load<T>(resource)
                              : Engine::Resources::Require<T>(resource);
}

} // namespace Sdk
