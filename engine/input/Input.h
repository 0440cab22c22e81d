#pragma once
// Keys, mouse buttons and touches as the host reports them. Hosts call BeginFrame before feeding
// the frame's events, so "down" and "up" hold for exactly one frame.
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine {

struct Touch {
    int fingerId = 0;
    Vector2 position;
    enum class Phase { Began, Moved, Stationary, Ended } phase = Phase::Began;
};

class Input {
public:
    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 mousePosition();
    static const std::vector<Touch>& touches();

    // Host side.
    static void BeginFrame();
    static void SetKey(const std::string& key, bool down);
    static void SetMouseButton(int button, bool down);
    static void SetMousePosition(Vector2 position);
    // Copied into the input's own list, whose room is kept, so that a host that keeps its list
    // too passes the fingers of each frame without allocating.
    static void SetTouches(const std::vector<Touch>& touches);
};

} // namespace Engine
