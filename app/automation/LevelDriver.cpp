/*
 * Feeds a level with pointer events, look turns and keys, and reads its state back. Attach has to
 * find the level first: until then the buttons, the stick and turning return false. Presses and
 * pushes go into the world's queue, while the keyboard, cash and weapon name are static and need
 * no level. Whether the stick's finger is down is remembered from one call to the next.
 */
#include "app/automation/LevelDriver.h"

#include "app/session/SessionRecorder.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "game/Prefs.h"
#include "game/WeaponsInfo.h"
#include "game/controls/ButtonPad.h"
#include "game/controls/Joystick.h"
#include "game/level/GameController.h"
#include "toolkit/PlayerCharacter.h"

bool LevelDriver::Attach(Engine::World& world) {
    // Repeated calls are cheap while both references hold; once either is null the level is
    // searched for again.
    if (player_ && controller_) return true;
    auto* controller = world.FindObjectOfType<GameController>();
    if (!controller) return false;
    controller_ = controller;
    player_ = controller->playerComponent;
    pad_ = world.FindObjectOfType<ButtonPad>();
    joystick_ = world.FindObjectOfType<Joystick>();
    world_ = &world;
    // The stick just found has had no finger from this driver, so the next push must begin with a
    // Down.
    stickHeld_ = false;
    return player_ && controller_;
}

bool LevelDriver::Attached() const { return player_ && controller_; }

namespace {
// The centre of the pad's button `button` (numbered from 1) on the screen, when it shows.
bool ButtonCentre(const ButtonPad& pad, int button, Engine::Vector2& centre) {
    const auto& object = pad.gameObject();
    // Checked before the cast below: button 0 would become index -1, which wraps to a huge size_t.
    if (button < 1 || button > static_cast<int>(object.ChildCount())) return false;
    const auto& child = object.Child(static_cast<std::size_t>(button - 1));
    auto* rect = child.GetComponent<Engine::RectTransform>();
    if (!rect || !child.ActiveInHierarchy()) return false;
    centre = rect->ScreenRect().Center();
    return true;
}
} // namespace

bool LevelDriver::HoldButton(int button) {
    auto* pad = pad_.Get();
    Engine::Vector2 centre;
    if (!pad || !world_ || !ButtonCentre(*pad, button, centre)) return false;
    // Each button has its own pointer, 14 for button 2 and 16 for button 4, so several can be held
    // at once; the release must carry the same number.
    world_->QueuePointerEvent({Engine::PointerEvent::Kind::Down, kButtonPointer + button, centre});
    return true;
}

bool LevelDriver::ReleaseButton(int button) {
    auto* pad = pad_.Get();
    Engine::Vector2 centre;
    if (!pad || !world_ || !ButtonCentre(*pad, button, centre)) return false;
    world_->QueuePointerEvent({Engine::PointerEvent::Kind::Up, kButtonPointer + button, centre});
    return true;
}

bool LevelDriver::SetJoystick(Engine::Vector2 deflection) {
    auto* stick = joystick_.Get();
    if (!stick || !world_) return false;
    const Engine::Vector2 at = stick->ScreenPointFor(deflection);
    if (deflection.x == 0 && deflection.y == 0) {
        // Lifting a finger that is not down queues nothing and still succeeds.
        if (stickHeld_) world_->QueuePointerEvent({Engine::PointerEvent::Kind::Up, kStickPointer, at});
        stickHeld_ = false;
        return true;
    }
    // A thumb lands on the stick's middle and pushes: a full deflection lies on the stick's very
    // edge, where a touch would not land on it.
    if (!stickHeld_)
        world_->QueuePointerEvent(
            {Engine::PointerEvent::Kind::Down, kStickPointer, stick->ScreenPointFor({})});
    world_->QueuePointerEvent({Engine::PointerEvent::Kind::Drag, kStickPointer, at});
    stickHeld_ = true;
    return true;
}

bool LevelDriver::Turn(float degrees) {
    auto* player = player_.Get();
    if (!player) return false;
    // No pointer event is queued for a turn, so the recorder is told of it here.
    SessionRecorder::RecordTurn(degrees);
    player->GetInputReader().QueueLook(degrees);
    return true;
}

void LevelDriver::Key(const std::string& key, bool down) { Engine::Input::SetKey(key, down); }

// Whatever is missing keeps its default, so a health of 0 can also mean that there is no player.
PlayerState LevelDriver::State() const {
    PlayerState s;
    if (auto* player = player_.Get()) {
        s.health = player->HitPoints();
        const Engine::Vector2 p = player->Position();
        s.x = p.x;
        // The position is two-dimensional: its y is the z of the level.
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
