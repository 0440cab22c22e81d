#pragma once
#include "app/HostOptions.h"

#include <string>

// The content folder the options ask for (or the one found beside the executable); empty and the
// reason when it is not a content folder.
std::string ResolveContentFolder(const HostOptions& options, const char* argv0, std::string& error);

// Prepares the process for either host: content folder, application facts, data folder, log, seed.
// False and a message when the content or data folder cannot be used or another process holds it.
bool SetUpHost(const HostOptions& options, const char* argv0, std::string& error);
