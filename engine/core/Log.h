#pragma once
// The engine's log: four levels (debug lines are for a developer looking into one thing), an optional context
// object, and pluggable sinks. Callers that build an expensive line ask IsEnabled first, so filtered lines
// cost nothing.
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogLevel { Debug = -1, Info = 0, Warning = 1, Error = 2 };

// "debug", "info", "warning" or "error"; nullopt for another word.
std::optional<LogLevel> ParseLogLevel(std::string_view name);

const char* ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
    std::string context; // name of the context object, empty when none
};

class LogSink {
public:
    explicit LogSink(LogLevel minimum = LogLevel::Info) : minimum_(minimum) {}
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
    LogLevel Minimum() const { return minimum_; }

private:
    LogLevel minimum_;
};

// Writes "[level] text (context)" to stderr.
class ConsoleSink : public LogSink {
public:
    using LogSink::LogSink;
    void Write(const LogLine& line) override;
};

// Keeps every line so that tests can assert on exact texts.
class CaptureSink : public LogSink {
public:
    using LogSink::LogSink;
    void Write(const LogLine& line) override;
    std::vector<LogLine> Lines() const;
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

namespace detail {
// Lowest level any sink accepts (Error + 1 when there is none). Outside the sinks' lock and
// readable inline, so that asking IsEnabled on a hot path costs one load.
inline constinit std::atomic<int> logMinimum{static_cast<int>(LogLevel::Error) + 1};
} // namespace detail

class Log {
public:
    static void Debug(std::string_view text, const Object* context = nullptr);
    static void Info(std::string_view text, const Object* context = nullptr);
    static void Warning(std::string_view text, const Object* context = nullptr);
    static void Error(std::string_view text, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);

    // True when at least one sink takes lines of this level.
    static bool IsEnabled(LogLevel level) {
        return static_cast<int>(level) >= detail::logMinimum.load(std::memory_order_relaxed);
    }

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

// Installs a capture sink for the lifetime of a test and removes it afterwards.
class ScopedLogCapture {
public:
    explicit ScopedLogCapture(LogLevel minimum = LogLevel::Info);
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureSink& operator*() { return *sink_; }
    CaptureSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CaptureSink> sink_;
};

} // namespace Engine
