#pragma once
// Keeps the reminders that invite the player back scheduled as local notifications: every launch
// cancels the reminders of the previous launch and schedules them all again, counted from now.
//
// The settings' LoadNotificationsModule switch gates it, like the other modules' switches: when
// it is off, the reminders of earlier launches are cancelled and none is scheduled.
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace Orsel {

class OrselSettings;
struct Notification;

class NotificationsManager : public Engine::Component {
public:
    static constexpr int kSecondsPerHour = 3600;
    // Development builds count an hour as a few seconds, so reminders can be seen at once.
    static constexpr int kDevelopmentSecondsPerHour = 5;

    // Set by the scene, or taken from the bootstrap object above the manager at start.
    OrselSettings* settings = nullptr;

    static NotificationsManager* Instance();
    // The reminders of the settings, read on every access (empty without settings).
    const std::vector<Notification>& ReminderNotifications() const;
    // Restarts the delay of the first reminder of that name; nothing without one, without a manager
    // or while the module is switched off.
    static void RescheduleNotification(const std::string& ID);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Schedule(std::size_t index) const;

    bool scheduling_ = false; // started with the module switched on
};

} // namespace Orsel
