#pragma once
// Hands due reminders to the desktop's notification service (through libnotify) when one is
// present. Without one the reminders stay with the stand-in's default, a log line.
#include <string>

// True when a notification service answered and reminders now go to it.
bool UseDesktopNotifications(const std::string& applicationName);
// Back to the log (and libnotify closed); harmless when it was never set up.
void StopDesktopNotifications();
