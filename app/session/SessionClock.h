#pragma once
// The wall clock of a recorded or replayed session: the recorded start plus the simulated time
// since then, for everything in the game that reads dates (the analytics' retention days, the
// reminders' due times), so that a replay writes the same dates as the session it replays.
namespace Engine {
class World;
}

class SessionClock {
public:
    static void Install(long long startedSecondsSince1970);
    static void Remove();
};
