#pragma once
// The whole log of a run in a file of the data folder, whatever the terminal shows: what support
// staff ask a player for. Each start begins a new file and keeps the last few runs' files beside
// it (name.1 the newest of them), so the folder never grows without end.
#include "engine/core/Log.h"

#include <cstdio>
#include <string>

class FileLogSink : public Engine::LogSink {
public:
    static constexpr const char* FileName = "shooter.log";
    static constexpr int KeptFiles = 3; // earlier runs' files kept beside the current one

    // Rotates the earlier files and opens a new one in `folder`; false and a reason when it
    // cannot be opened (the game runs on without a log file).
    bool Open(const std::string& folder, std::string& error);
    ~FileLogSink() override;
    void Write(const Engine::LogLine& line) override;

    using Engine::LogSink::LogSink;

private:
    std::FILE* file_ = nullptr;
};
