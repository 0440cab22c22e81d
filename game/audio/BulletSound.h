#pragma once
// Hook on a state of the weapon's fire animation: entering the state plays a shotgun blast.
namespace Engine {
class Animator;
}

class BulletSound {
public:
    void OnStateEnter(Engine::Animator& animator);
};
