/*
 * Checks a URL's form, then passes it either to a callback or to a new process. Both ways start
 * with the same check and answer a failed one with a warning and false. Only the callback way
 * rewrites store links; the process gets the URL as given.
 */
#include "engine/core/PlatformUrlOpener.h"

#include "engine/core/Log.h"

#include <cctype>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace Engine {

bool IsOpenableUrl(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // The first character must be a letter, so an argument such as "-x:y" cannot pass for an
    // option.
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    for (const char ch : url) {
        // Unsigned, so the bytes of UTF-8 text from 0x80 up pass; as negative chars they would
        // compare below the space.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

std::string DesktopUrlFor(const std::string& url) {
    static const struct {
        const char* app;
        const char* web;
    } kStoreLinks[] = {{"market://details?", "https://play.google.com/store/apps/details?"},
                       {"market://search?", "https://play.google.com/store/search?"}};
    for (const auto& link : kStoreLinks) {
        const std::string app = link.app;
        if (url.compare(0, app.size(), app) == 0) return link.web + url.substr(app.size());
    }
    return url;
}

UrlOpener DesktopUrlOpener(UrlOpener open) {
    return [open = std::move(open)](const std::string& url) {
        if (!IsOpenableUrl(url)) {
            Log::Warning("OpenURL: refused to open a malformed URL");
            return false;
        }
        const std::string shown = DesktopUrlFor(url);
        Log::Info("Application.OpenURL: " + shown);
        // An empty `open` gives false here; calling it would throw.
        return open && open(shown);
    };
}

bool OpenUrlWithPlatformOpener(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenURL: refused to open a malformed URL");
        return false;
    }
    // Local copies, because argv takes writable char pointers; both must live until the spawn call
    // returns.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (const int error = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
        error != 0) {
        Log::Warning("OpenURL: the platform's URL opener could not be started");
        return false;
    }
    // Reap the opener when it ends, without holding up the frame.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

} // namespace Engine
