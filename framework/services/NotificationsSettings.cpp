#include "framework/services/NotificationsSettings.h"

#include <nlohmann/json.hpp>

namespace Orsel {

std::unique_ptr<NotificationsSettings> NotificationsSettings::FromJson(const nlohmann::json& json,
                                                                       const std::string& path) {
    auto s = std::make_unique<NotificationsSettings>();
    const Engine::AssetFields fields(json, "NotificationsSettings " + path);
    const auto list = json.find("ReminderNotifications");
    if (list == json.end() || list->is_null()) return s;
    if (!list->is_array()) {
        fields.Unusable("ReminderNotifications");
        return s;
    }
    s->ReminderNotifications.clear();
    for (const auto& item : *list) {
        try {
            Notification n(item.value("ID", ""), item.value("Title", ""), item.value("Text", ""),
                           item.value("Hours", std::int32_t{0}));
            s->ReminderNotifications.push_back(std::move(n));
        } catch (const nlohmann::json::exception&) {
            fields.Unusable("ReminderNotifications");
        }
    }
    return s;
}

} // namespace Orsel
