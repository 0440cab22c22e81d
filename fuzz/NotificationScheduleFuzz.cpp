// The reminders' schedule file on arbitrary text: whatever is read back is written and read again
// unchanged, so a schedule that survived one launch survives every later one.
#include "sdk/notifications/LocalNotifications.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<Sdk::ScheduledNotification> schedule;
    Sdk::LocalNotifications::Parse(text, schedule);
    std::vector<Sdk::ScheduledNotification> again;
    if (!Sdk::LocalNotifications::Parse(Sdk::LocalNotifications::Serialize(schedule), again)) std::abort();
    if (again.size() != schedule.size()) std::abort();
    for (std::size_t i = 0; i < again.size(); ++i)
        if (again[i].id != schedule[i].id || again[i].due != schedule[i].due ||
            again[i].title != schedule[i].title || again[i].text != schedule[i].text)
            std::abort();
    return 0;
}
