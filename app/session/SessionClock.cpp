/*
 * Gives analytics and local notifications one shared clock: a fixed start plus the engine's time
 * since startup. Remove hands both a null clock.
 */
#include "app/session/SessionClock.h"

#include "engine/core/Time.h"
#include "framework/analytics/AnalyticsManager.h"
#include "sdk/notifications/LocalNotifications.h"

#include <chrono>

void SessionClock::Install(long long startedSecondsSince1970) {
    const auto started = std::chrono::system_clock::time_point(std::chrono::seconds(startedSecondsSince1970));
    // The start is captured by value because the clock is called after Install has returned.
    const auto now = [started] {
        return started + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                             std::chrono::duration<double>(Engine::Time::realtimeSinceStartup()));
    };
    Orsel::AnalyticsManager::SetClock(now);
    Sdk::LocalNotifications::SetClock(now);
}

void SessionClock::Remove() {
    Orsel::AnalyticsManager::SetClock(nullptr);
    Sdk::LocalNotifications::SetClock(nullptr);
}
