#pragma once
#include <chrono>
#include <string>

namespace Sdk {

// One reminder of the schedule: its identifier, when it falls due (UTC) and what it says.
struct ScheduledNotification {
    int id = 0;
    std::chrono::system_clock::time_point due;
    std::string title;
    std::string text;
};

} // namespace Sdk
