#pragma once
// Hook on a state of the weapon's animation: leaving the state plays the slam.
namespace Engine {
class Animator;
}

class SlamSound {
public:
    void OnStateExit(Engine::Animator& animator);
};
