#pragma once
// The device's own scheduler of local notifications. A phone shows a reminder when it falls due
// even while the game is not running, so there the host installs a scheduler of the platform (on
// Android, the alarm and notification services reached through JNI) and the stand-in hands it
// every schedule and cancel. With one installed, the stand-in still keeps its schedule file (what
// Scheduled reports) but delivers nothing itself: the device does.
#include "sdk/notifications/ScheduledNotification.h"

namespace Sdk {

class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;
    // Replaces a reminder scheduled under the same identifier.
    virtual void Schedule(const ScheduledNotification& reminder) = 0;
    // Harmless for an identifier that is not scheduled.
    virtual void Cancel(int id) = 0;
};

} // namespace Sdk
