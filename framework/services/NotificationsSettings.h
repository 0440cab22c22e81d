#pragma once
// The reminders, a sub-asset of the framework settings ("notificationsSettings").
#include "engine/core/Resources.h"
#include "framework/services/Notification.h"

#include <vector>

namespace Orsel {

class NotificationsSettings : public Engine::Asset {
public:
    static constexpr const char* TypeName = "NotificationsSettings";
    // A reminder that is not an object of the right fields is left out with a warning.
    static std::unique_ptr<NotificationsSettings> FromJson(const nlohmann::json& json,
                                                           const std::string& path);

    std::vector<Notification> ReminderNotifications = {
        {"1days", "We miss you!", "Come play with us!", 24},
        {"3days", "We miss you!", "Come play with us!", 72},
        {"7days", "We really miss you!", "Come play with us!", 168},
    };
};

} // namespace Orsel
