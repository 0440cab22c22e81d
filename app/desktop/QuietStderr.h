#pragma once
// Sends what the process writes to stderr to nowhere for a scope. The sound library's lower layers
// (ALSA) print their own lines while the device is probed; without a sound device those are eight
// lines of configuration errors before the game's one line that says so. Nothing of the game
// logs inside such a scope.
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
