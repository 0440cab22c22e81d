#pragma once
// A plain player for balance checks: it walks along a flow field toward the nearest enemy, turns
// toward the first enemy it can see, and fires when lined up. It drives the keyboard and the input
// reader's queued look, as a person at a keyboard would.
#include "engine/input/Input.h"
#include "toolkit/Enemy.h"
#include "toolkit/FlowField.h"
#include "toolkit/LevelBuilder.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/Weapon.h"

#include <cmath>

namespace ToolkitTest {

class SimpleBot {
public:
    explicit SimpleBot(const Toolkit::LevelObjects& objects) : objects_(objects) {}

    // Sets this frame's input.
    void Drive() {
        auto& player = *objects_.player;
        const auto& map = objects_.world->Map();
        const Engine::Vector2 me = player.Position();
        Toolkit::Enemy* visible = nullptr;
        Toolkit::Enemy* nearest = nullptr;
        float visibleDistance = 1e9f;
        int nearestSteps = 1 << 30;
        for (auto* e : objects_.enemies) {
            if (e->IsDead()) continue;
            const float d = (e->Position() - me).Length();
            if (d < visibleDistance && d < 40 && map.HasLineOfSight(me, e->Position()))
                visible = e, visibleDistance = d;
            const int steps = objects_.world->PlayerField().Distance(map.CellAt(e->Position()));
            if (steps >= 0 && steps < nearestSteps) nearest = e, nearestSteps = steps;
        }
        bool fire = false, walk = false;
        float wantYaw = player.Yaw();
        if (visible) {
            wantYaw = YawTo(visible->Position() - me);
            fire = std::abs(Delta(player.Yaw(), wantYaw)) < 2.5f;
        } else if (nearest) {
            const Toolkit::GridCell target = map.CellAt(nearest->Position());
            if (!(field_.Valid() && field_.Target() == target)) field_.Compute(map, target);
            const Toolkit::GridCell next = field_.Next(field_.Next(map.CellAt(me)));
            wantYaw = YawTo(map.CellCentre(next) - me);
            walk = std::abs(Delta(player.Yaw(), wantYaw)) < 40;
        }
        const float turn = std::clamp(Delta(player.Yaw(), wantYaw), -12.0f, 12.0f);
        player.GetInputReader().QueueLook(turn);
        Engine::Input::SetKey("w", walk);
        Engine::Input::SetKey("space", fire);
    }

private:
    static float YawTo(Engine::Vector2 d) { return std::atan2(d.x, d.y) * 57.29578f; }
    static float Delta(float from, float to) {
        float d = std::fmod(to - from, 360.0f);
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        return d;
    }
    Toolkit::LevelObjects objects_;
    Toolkit::FlowField field_;
};

} // namespace ToolkitTest
