#include "framework/services/NotificationsSettings.h"

#include "engine/core/AssetFields.h"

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
        if (!item.is_object()) {
            fields.Unusable("ReminderNotifications");
            continue;
        }
        // Each field only from a value its type holds exactly (no 2.5 hours, no number as a name).
        Notification n;
        try {
            Engine::ReadField(item, "ID", n.ID);
            Engine::ReadField(item, "Title", n.Title);
            Engine::ReadField(item, "Text", n.Text);
            Engine::ReadField(item, "Hours", n.Hours);
        } catch (const nlohmann::json::exception&) {
            fields.Unusable("ReminderNotifications");
            continue;
        }
        // A reminder due before it is scheduled would greet the player at every launch.
        if (n.Hours < 0) {
            fields.Unusable("ReminderNotifications");
            continue;
        }
        s->ReminderNotifications.push_back(std::move(n));
    }
    return s;
}

} // namespace Orsel
