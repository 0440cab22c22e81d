#pragma once
#include "app/HostOptions.h"

#include <string>

// Prepares the process for either host: content folder, application facts, data folder, log, seed.
// False and a message when the data folder cannot be used or another process holds it.
bool SetUpHost(const HostOptions& options, const char* argv0, std::string& error);
