/*
 * Delivers log lines to a shared list of sinks. Adding, removing or clearing sinks happens under
 * one mutex and then recomputes detail::logMinimum, the lowest level that a sink accepts. Write
 * checks that number through IsEnabled before it builds a line or takes the lock, then offers the
 * line to each sink in the order they were added. ScopedLogCapture adds its sink on construction
 * and removes it on destruction.
 */
#include "engine/core/Log.h"

#include "engine/core/Object.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace Engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks;

    // Call with the mutex held, after each change to sinks. Sinks at Warning (1) and Info (0) give
    // 0, so Debug (-1) is filtered out. With no sinks the result stays 3, above Error (2), and
    // every level is filtered.
    void Recompute() {
        int lowest = static_cast<int>(LogLevel::Error) + 1;
        for (const auto& sink : sinks)
            lowest = std::min(lowest, static_cast<int>(sink->Minimum()));
        detail::logMinimum.store(lowest, std::memory_order_relaxed);
    }
};

// Built on first use, so a sink can be added while other files' static objects are still being
// initialised.
LogState& State() {
    static LogState state;
    return state;
}

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only when a number outside the enum was cast to LogLevel.
    return "?";
}

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    // Comparing with ToString keeps both directions in step. The match is exact, so "Info" gives
    // nullopt. A new level has to be added to this list as well as to the switch.
    for (const LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error})
        if (name == ToString(level)) return level;
    return std::nullopt;
}

void ConsoleSink::Write(const LogLine& line) {
    if (line.context.empty())
        std::fprintf(stderr, "[%s] %s\n", ToString(line.level), line.text.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", ToString(line.level), line.text.c_str(), line.context.c_str());
}

void CaptureSink::Write(const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<LogLine> CaptureSink::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> CaptureSink::Texts(LogLevel level) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& line : lines_)
        if (line.level == level) texts.push_back(line.text);
    return texts;
}

bool CaptureSink::Contains(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool CaptureSink::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    if (!IsEnabled(level)) return;
    // The line owns copies of the text and the context's name, so a sink may keep it after the
    // caller's text and object are gone.
    LogLine line{level, std::string(text), context ? context->Name() : std::string()};
    auto& state = State();
    // Held while the sinks run, so a sink's Write must not log an enabled line or change the sink
    // list: the mutex is not recursive.
    std::lock_guard lock(state.mutex);
    // logMinimum is only the lowest of the minimums. With one sink at Debug and one at Error, an
    // Info line gets this far but goes to the first alone.
    for (const auto& sink : state.sinks)
        if (level >= sink->Minimum()) sink->Write(line);
}

void Log::Debug(std::string_view text, const Object* context) { Write(LogLevel::Debug, text, context); }
void Log::Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.push_back(std::move(sink));
    state.Recompute();
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Removes every entry for this sink if it was added more than once; an unknown sink changes
    // nothing.
    state.sinks.erase(std::remove(state.sinks.begin(), state.sinks.end(), sink), state.sinks.end());
    state.Recompute();
}

void Log::ClearSinks() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
    state.Recompute();
}

ScopedLogCapture::ScopedLogCapture(LogLevel minimum) : sink_(std::make_shared<CaptureSink>(minimum)) {
    Log::AddSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() { Log::RemoveSink(sink_); }

} // namespace Engine
