/*
 * Writes log lines to a file, each stamped with local time and level, after moving earlier runs'
 * files up one number. Until Open() succeeds file_ is null and Write() drops its lines; the
 * destructor closes the file.
 */
#include "app/FileLogSink.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace fs = std::filesystem;

bool FileLogSink::Open(const std::string& folder, std::string& error) {
    const std::string base = folder + "/" + FileName;
    std::error_code ec;
    // Works from the oldest down, so that no file is replaced before it has moved: with 3 kept, .2
    // replaces .3, .1 becomes .2, and the last run's file becomes .1.
    for (int n = KeptFiles; n >= 1; --n) {
        const std::string older = base + "." + std::to_string(n);
        const std::string newer = n == 1 ? base : base + "." + std::to_string(n - 1);
        fs::rename(newer, older, ec); // a missing one is only an earlier run that never was
    }
    file_ = std::fopen(base.c_str(), "w");
    if (!file_) {
        error = "cannot write the log file " + base + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(const Engine::LogLine& line) {
    if (!file_) return;
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    localtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &parts);
    if (line.context.empty())
        std::fprintf(file_, "%s [%s] %s\n", stamp, Engine::ToString(line.level), line.text.c_str());
    else
        std::fprintf(file_, "%s [%s] %s (%s)\n", stamp, Engine::ToString(line.level), line.text.c_str(),
                     line.context.c_str());
    // A crash must not take the lines that explain it.
    std::fflush(file_);
}
