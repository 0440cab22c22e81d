#pragma once
// The real game started in the background with its output on a pipe that the test reads, for
// tests that act while it runs (signals, kills, input from outside).
#include "tests/support/TestSupport.h"

#include <csignal>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace TestSupport {

// The real game, started with its output on a pipe that the test reads.
class RunningGame {
public:
    // The game executable with these arguments; `program` replaces it (a wrapper such as xvfb-run,
    // whose own arguments then come first in `args`).
    explicit RunningGame(const std::vector<std::string>& args, std::string program = {}) {
        // The build's own game starts behind its emulator, also when a wrapper starts it.
        std::vector<std::string> words =
            program.empty() ? ExecutableCommand("shooter") : std::vector{program};
        for (const auto& a : args) {
            if (a == BinaryPath("shooter")) {
                const auto game = ExecutableCommand("shooter");
                words.insert(words.end(), game.begin(), game.end());
            } else {
                words.push_back(a);
            }
        }
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(fds[1], STDOUT_FILENO);
            ::dup2(fds[1], STDERR_FILENO);
            ::close(fds[0]);
            ::close(fds[1]);
            std::vector<char*> argv;
            for (auto& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execvp(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }
    ~RunningGame() {
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    // Reads the output until it holds `text`; false when the output ends first.
    bool WaitFor(const std::string& text) {
        char buffer[4096];
        while (output_.find(text) == std::string::npos) {
            const ssize_t n = ::read(out_, buffer, sizeof buffer);
            if (n <= 0) return false;
            output_.append(buffer, static_cast<std::size_t>(n));
        }
        return true;
    }
    // Nobody reads the game's log any more, as when its terminal or pipe went away.
    void CloseOutput() {
        ::close(out_);
        out_ = -1;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    // The exit status, or 1000 + the signal that killed the game.
    int Wait() {
        if (out_ >= 0) WaitFor("\x01never");
        int status = 0;
        ::waitpid(pid_, &status, 0);
        reaped_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }
    const std::string& Output() const { return output_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool reaped_ = false;
    std::string output_;
};

} // namespace TestSupport
