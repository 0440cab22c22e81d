/*
 * Records analytics events as lines of a local JSON file. Activation and custom events are each
 * built as a JSON object and pass through one append step, which also tracks write failures in the
 * shared state. Nothing checks for initialisation first, so events logged before Init are written
 * too.
 */
#include "sdk/social/SocialSdk.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace Sdk {

namespace {
struct State {
    bool initialized = false;
    bool writeFailed = false; // warn once, not per event
    std::function<void(bool)> onHideUnity;
};
State& S() {
    static State state;
    return state;
}

// any_cast matches only the exact stored type, with no conversion, so each supported type needs
// its own branch; a short, for example, reaches the last line and is written as its type name in
// angle brackets.
nlohmann::json ToJson(const std::any& value) {
    if (!value.has_value()) return nullptr;
    if (auto* v = std::any_cast<std::string>(&value)) return *v;
    if (auto* v = std::any_cast<const char*>(&value))
        return *v ? nlohmann::json(*v) : nlohmann::json(nullptr);
    if (auto* v = std::any_cast<int>(&value)) return *v;
    if (auto* v = std::any_cast<long>(&value)) return *v;
    if (auto* v = std::any_cast<long long>(&value)) return *v;
    if (auto* v = std::any_cast<unsigned>(&value)) return *v;
    if (auto* v = std::any_cast<float>(&value)) return *v;
    if (auto* v = std::any_cast<double>(&value)) return *v;
    if (auto* v = std::any_cast<bool>(&value)) return *v;
    return std::string("<") + value.type().name() + ">";
}

// Indent -1 keeps the dump on one line and line breaks inside strings are escaped, so one call
// adds one line.
void Append(const nlohmann::json& line) {
    auto& s = S();
    // Text from the game need not be UTF-8; such bytes are replaced rather than losing the event.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::string error;
    if (Engine::AppendLine(SocialSdk::EventsFilePath(), text, &error)) {
        s.writeFailed = false;
        return;
    }
    // Once per run of failures, not per event; a later failure after a success warns again.
    if (!s.writeFailed)
        Engine::Log::Warning(std::string("SocialSdk: cannot write ") + SocialSdk::EventsFilePath() + " (" +
                             error + ")");
    s.writeFailed = true;
}
} // namespace

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    auto& s = S();
    s.initialized = true;
    s.onHideUnity = std::move(onHideUnity);
    // Runs last, so the callback already sees IsInitialized return true.
    if (onInitComplete) onInitComplete();
}

bool SocialSdk::IsInitialized() { return S().initialized; }

void SocialSdk::ActivateApp() { Append({{"event", kActivateAppEvent}}); }

void SocialSdk::LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                            const Parameters* parameters) {
    nlohmann::json line = {{"event", eventName}};
    if (valueToSum) line["valueToSum"] = *valueToSum;
    // A null pointer leaves the key out, while an empty map writes an empty object.
    if (parameters) {
        nlohmann::json params = nlohmann::json::object();
        for (const auto& [key, value] : *parameters)
            params[key] = ToJson(value);
        line["parameters"] = std::move(params);
    }
    Append(line);
}

std::string SocialSdk::EventsFilePath() {
    return Engine::Application::persistentDataPath() + "/" + kEventsFile;
}

// Also rearms the write warning; the events file stays.
void SocialSdk::Reset() { S() = State{}; }

} // namespace Sdk
