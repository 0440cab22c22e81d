#pragma once
// A log sink that takes warnings and errors only, as a shipped build's would: information lines
// are filtered out before they are built, so a benchmark measures the work and not the log.
#include "engine/core/Log.h"

#include <memory>

namespace BenchSupport {

class QuietSink : public Engine::LogSink {
public:
    QuietSink() : LogSink(Engine::LogLevel::Warning) {}
    void Write(const Engine::LogLine&) override {}

    // Replaces every sink of the process with one quiet sink.
    static void Install() {
        Engine::Log::ClearSinks();
        Engine::Log::AddSink(std::make_shared<QuietSink>());
    }
};

} // namespace BenchSupport
