#pragma once
// The stand-ins' settings live in the content folder's "Sdk" folder.
namespace Sdk {

// Whether the content folder has no Sdk folder at all (which the content check at the start has
// said already, for all of its files). Looked at once per content folder, not at every request
// that reads the settings.
bool SdkFolderMissing();

} // namespace Sdk
