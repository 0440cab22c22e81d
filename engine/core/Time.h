#pragma once
// Frame time, game time since start and the time scale of the running world.
namespace Engine {

class Time {
public:
    static float deltaTime(); // scaled by the time scale
    static float unscaledDeltaTime();
    static double time(); // game time since start
    static double realtimeSinceStartup();
    static float timeScale();
    static bool SetTimeScale(float scale); // see World::SetTimeScale
    static long long frameCount();
};

} // namespace Engine
