#pragma once
// How the player character walks: speeds, the sprint switch and the body's size. The player
// character moves its physics body with the speed chosen here.
namespace Toolkit {

class Walker {
public:
    float walkSpeed = 4; // world units per second
    float sprintSpeed = 6.5f;
    float radius = 0.3f;

    bool SprintActive() const { return sprintActive_; }
    void SetSprintActive(bool active) { sprintActive_ = active; }
    float Speed() const { return sprintActive_ ? sprintSpeed : walkSpeed; }

private:
    bool sprintActive_ = false;
};

} // namespace Toolkit
