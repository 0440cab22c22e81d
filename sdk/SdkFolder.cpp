/*
 * Keeps the last content root and its answer per thread: a new root is checked again, a folder
 * added later under the same root goes unnoticed.
 */
#include "sdk/SdkFolder.h"

#include "engine/core/Resources.h"

#include <string>

namespace Sdk {

bool SdkFolderMissing() {
    thread_local std::string lookedIn;
    thread_local bool missing = false;
    const std::string& root = Engine::Resources::ContentRoot();
    if (root != lookedIn) {
        lookedIn = root;
        missing = Engine::Resources::ContentMissing(root + "/Sdk");
    }
    return missing;
}

} // namespace Sdk
