#include "app/automation/LevelDriver.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/Prefs.h"
#include "game/WeaponsInfo.h"
#include "game/controls/ButtonPad.h"
#include "game/level/GameController.h"
#include "toolkit/PlayerCharacter.h"

bool LevelDriver::Attach(Engine::World& world) {
    if (player_ && controller_) return true;
    auto* controller = world.FindObjectOfType<GameController>();
    if (!controller) return false;
    controller_ = controller;
    player_ = controller->playerComponent;
    pad_ = world.FindObjectOfType<ButtonPad>();
    return player_ && controller_;
}

bool LevelDriver::Attached() const { return player_ && controller_; }

// The operations that the pad's buttons bind to their pointer-down and pointer-up.
bool LevelDriver::HoldButton(int button) {
    auto* pad = pad_.Get();
    if (!pad || !pad->IsActiveAndEnabled()) return false;
    pad->Press(button);
    return true;
}

bool LevelDriver::ReleaseButton(int button) {
    auto* pad = pad_.Get();
    if (!pad) return false;
    pad->Release(button);
    return true;
}

bool LevelDriver::SetJoystick(Engine::Vector2) { return false; }

bool LevelDriver::Turn(float degrees) {
    auto* player = player_.Get();
    if (!player) return false;
    player->GetInputReader().QueueLook(degrees);
    return true;
}

void LevelDriver::Key(const std::string& key, bool down) { Engine::Input::SetKey(key, down); }

PlayerState LevelDriver::State() const {
    PlayerState s;
    if (auto* player = player_.Get()) {
        s.health = player->HitPoints();
        const Engine::Vector2 p = player->Position();
        s.x = p.x;
        s.z = p.y;
        s.yaw = player->Yaw();
        s.invulnerable = player->Invulnerable();
    }
    if (auto* controller = controller_.Get()) {
        s.kills = controller->deadEnemies;
        s.enemies = controller->totalEnemies;
    }
    s.loaded = GameController::bulletsLeft;
    s.reserve = GameController::ammoLeft;
    return s;
}

int LevelDriver::Cash() {
    auto* profile = Prefs::Instance();
    return profile ? profile->CurrentCash() : 0;
}

std::string LevelDriver::WeaponName() {
    auto* profile = Prefs::Instance();
    auto* catalogue = WeaponsInfo::Load();
    const Weapon* weapon = profile && catalogue ? catalogue->At(profile->SelectedWeapon()) : nullptr;
    return weapon ? weapon->weaponName : "";
}
