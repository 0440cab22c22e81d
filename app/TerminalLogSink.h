#pragma once
// The console log for a person at a terminal: each line first clears the live status line, so
// log lines and the status never share a row.
#include "engine/core/Log.h"

#include <cstdio>

class TerminalLogSink : public Engine::ConsoleSink {
public:
    using Engine::ConsoleSink::ConsoleSink;
    void Write(const Engine::LogLine& line) override {
        std::fputs("\r\033[K", stderr);
        Engine::ConsoleSink::Write(line);
    }
};
