#pragma once
// A player's hands and eyes in a level, for scripts and the autoplay bot alike: the pad's
// buttons, the joystick, looking around and the keyboard go through the same controls and input
// reader that a person drives; the state read back is what the HUD and the player's own body
// tell a person.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <string>

namespace Engine {
class World;
}
namespace Toolkit {
class PlayerCharacter;
}
class ButtonPad;
class GameController;
class Joystick;

struct PlayerState {
    float health = 0;
    int loaded = 0;  // rounds in the magazine
    int reserve = 0; // reserve rounds
    int kills = 0;
    int enemies = 0;
    float x = 0, z = 0;
    float yaw = 0; // degrees
    bool invulnerable = false;
};

class LevelDriver {
public:
    // Finds the active level's controls, player and controller (again after a scene change);
    // false when the active scene has none.
    bool Attach(Engine::World& world);
    bool Attached() const;

    // Fingers of their own, apart from the script's taps (pointer 0).
    static constexpr int kStickPointer = 11;
    static constexpr int kButtonPointer = 12; // + the button's number

    // Button 1 to 4 of the pad goes down or up under a finger (a pointer event at its centre).
    bool HoldButton(int button);
    bool ReleaseButton(int button);
    // Puts a finger on the joystick at that deflection (each component -1 to 1); (0, 0) lifts it.
    bool SetJoystick(Engine::Vector2 deflection);
    // Turns the player's view by that many degrees (positive turns right) with a look drag.
    bool Turn(float degrees);
    // The keyboard, as the host reports keys.
    static void Key(const std::string& key, bool down);

    PlayerState State() const;
    // The profile's cash and the name of the equipped weapon, as the menu and shop show them.
    static int Cash();
    static std::string WeaponName();
    Toolkit::PlayerCharacter* Player() const { return player_.Get(); }
    GameController* Controller() const { return controller_.Get(); }

private:
    Engine::Ref<Toolkit::PlayerCharacter> player_;
    Engine::Ref<GameController> controller_;
    Engine::Ref<ButtonPad> pad_;
    Engine::Ref<Joystick> joystick_;
    Engine::World* world_ = nullptr;
    bool stickHeld_ = false;
};
