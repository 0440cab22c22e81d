#pragma once
// The desktop's URL opener, for hosts that show pages to a person (the desktop host installs it
// with Application::SetUrlOpener). The URL goes to the opener as one argument of a new process,
// never through a shell, so no character of it can run a command.
#include <functional>
#include <string>

namespace Engine {

using UrlOpener = std::function<bool(const std::string& url)>;

// What a desktop shows for a URL meant for a phone: the Android store's app links
// ("market://details?id=ID...", "market://search?q=...") become the same pages of the store's web
// site ("https://play.google.com/store/apps/details?id=ID...", "https://play.google.com/store/search?q=...").
// Every other URL stays as it is.
std::string DesktopUrlFor(const std::string& url);

// The opener a desktop host installs with Application::SetUrlOpener: it refuses a malformed URL
// (a warning, false), maps store links with DesktopUrlFor, logs "Application.OpenURL: " and the
// URL it opens, and hands that URL to `open` (in the window, SDL's opener, which starts the
// desktop's browser).
UrlOpener DesktopUrlOpener(UrlOpener open);

// A URL worth handing over: a scheme ("https:", "market:", ...), no control characters or spaces,
// and not something the opener could take for one of its options.
bool IsOpenableUrl(const std::string& url);

// Starts the platform's opener ("xdg-open") for the URL without waiting for it; false (with a
// warning) when the URL is refused or the opener cannot be started.
bool OpenUrlWithPlatformOpener(const std::string& url);

} // namespace Engine
