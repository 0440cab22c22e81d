#pragma once
// Stand-in for the social network SDK's analytics side. Every app event (and app activation) is
// appended as one JSON object a line to "app-events.jsonl" in the persistent data folder, so that
// anyone can read what analytics would have sent.
#include <any>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Sdk {

class SocialSdk {
public:
    using Parameters = std::map<std::string, std::any>;
    static constexpr const char* kEventsFile = "app-events.jsonl";
    static constexpr const char* kActivateAppEvent = "fb_mobile_activate_app";

    // Calls onInitComplete once ready (at once here); onHideUnity is kept for the platform's
    // full-screen dialogs, which the stand-in never shows.
    static void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity);
    static bool IsInitialized();
    static void ActivateApp();
    // parameters may be null (absent). Values that are not numbers, booleans or text are written
    // as text naming their type rather than dropped silently.
    static void LogAppEvent(const std::string& eventName, std::optional<float> valueToSum,
                            const Parameters* parameters);
    static std::string EventsFilePath();
    static void Reset();
};

} // namespace Sdk
