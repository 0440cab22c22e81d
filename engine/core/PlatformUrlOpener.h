#pragma once
// The desktop's URL opener, for hosts that show pages to a person (the desktop host installs it
// with Application::SetUrlOpener). The URL goes to the opener as one argument of a new process,
// never through a shell, so no character of it can run a command.
#include <string>

namespace Engine {

// A URL worth handing over: a scheme ("https:", "market:", ...), no control characters or spaces,
// and not something the opener could take for one of its options.
bool IsOpenableUrl(const std::string& url);

// Starts the platform's opener ("xdg-open") for the URL without waiting for it; false (with a
// warning) when the URL is refused or the opener cannot be started.
bool OpenUrlWithPlatformOpener(const std::string& url);

} // namespace Engine
