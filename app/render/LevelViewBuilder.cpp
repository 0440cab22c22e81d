/*
 * Turns the running level into the data that the first-person renderer draws. Each Build finds the
 * level, runs Reset if it is not the one seen last, then copies the player, enemies and weapon
 * into the view. Events such as hits and shots are noticed by comparing hit points and counters
 * with those of the previous Build; each sets an effect to 1, which then fades with the time
 * passed in. The comparisons must therefore come before the remembered values are updated.
 */
#include "app/render/LevelViewBuilder.h"

#include "engine/core/Resources.h"
#include "engine/math/Angle.h"
#include "engine/render/PictureCache.h"
#include "engine/ui/Sprite.h"
#include "game/WeaponsInfo.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelWorld.h"
#include "toolkit/PlayerCharacter.h"
#include "toolkit/Weapon.h"

#include <algorithm>
#include <cmath>

namespace {

// Wall picture k of a level file is kWallPictures[(k - 1) % 4].
const char* const kWallPictures[] = {"Level/Walls/Concrete", "Level/Walls/Brick", "Level/Walls/Metal",
                                     "Level/Walls/Wood"};
// Times in seconds for an effect to fade from 1 to 0; Build passes their reciprocals to Toward as
// rates.
constexpr float kRecoilSeconds = 0.12f;
constexpr float kFlashSeconds = 0.15f;
constexpr float kHurtSeconds = 0.5f;
constexpr float kHitMarkerSeconds = 0.3f;
constexpr float kDamageMarkSeconds = 1.0f;
// The view's width, and while zoom is held; it narrows or widens in this long.
constexpr float kFieldOfView = 75, kZoomedFieldOfView = 40;
constexpr float kZoomSeconds = 0.15f;
constexpr float kZoomLowered = 0.3f;

// The fall of a shot enemy: which picture shows until how many seconds after its death.
const char* const kFrameNames[] = {"", "Dying1", "Dying2", "Dead"};
// Upper time limits of the two falling pictures; past the last one the body lies dead.
constexpr float kFallFrameSeconds[] = {0.12f, 0.28f};

// The result indexes both kFrameNames and the picture arrays in EnemyLook, so the three must keep
// the same order. An enemy dead for 0.2 seconds gives frame 2.
int FrameOf(const Toolkit::Enemy& enemy) {
    if (!enemy.IsDead()) return 0;
    const float t = enemy.SecondsDead();
    return t < kFallFrameSeconds[0] ? 1 : t < kFallFrameSeconds[1] ? 2 : 3;
}

// Billboards keep their picture's proportions, at the height of the kind's figure.
float WidthFor(const Engine::Bitmap* picture, float height) {
    if (!picture || picture->height <= 0) return height * 0.5f;
    return height * static_cast<float>(picture->width) / static_cast<float>(picture->height);
}

// Moves at a steady rate and stops exactly at the target. With the zoom's rate of 1 / 0.15, a dt
// of 0.03 moves the value by 0.2; a dt of 0 leaves it alone.
float Toward(float value, float target, float rate, float dt) {
    const float step = rate * dt;
    return value < target ? std::min(target, value + step) : std::max(target, value - step);
}

// Whether the content has a usable picture asset at `path`: asked of the resources, so that a
// phone's asset reader is asked too, and silently, since a fallback follows.
bool HasAsset(const std::string& path) { return Engine::Resources::Load<Engine::Sprite>(path) != nullptr; }

// The level view's pictures are not optional (the fallbacks above are looked for first): one that
// is not there is said, once.
const Engine::Bitmap* SpritePicture(const std::string& path) {
    return Engine::PictureCache::Of(Engine::Resources::Require<Engine::Sprite>(path));
}

} // namespace

// The result is stored under the path first asked for, even when a fallback was used or no picture
// came back, so the search runs once per kind and frame.
const Engine::Bitmap* LevelViewBuilder::EnemyPicture(const Toolkit::Enemy& enemy, int frame) {
    const std::string path = "Level/Enemies/" + enemy.kind + kFrameNames[frame];
    auto [it, added] = pictures_.try_emplace(path, nullptr);
    if (added) {
        // A kind without a picture of its own looks like a soldier; a fall without its frames
        // shows the body lying at once.
        std::string found = path;
        // For a falling frame the kind's own Dead picture is tried before the soldier's. For frame
        // 0 this is the same path again, so a missing one goes on to the soldier.
        if (!HasAsset(found)) found = "Level/Enemies/" + enemy.kind + (frame > 0 ? "Dead" : "");
        if (!HasAsset(found)) found = std::string("Level/Enemies/Soldier") + kFrameNames[frame];
        it->second = SpritePicture(found);
    }
    return it->second;
}

// The picture is named after the last part of the weapon's image path: "A/B/Rifle" leads to
// "Level/Hands/Rifle". Without a catalogue or an entry for the number, the name stays Pistol.
const Engine::Bitmap* LevelViewBuilder::HandPicture(int weaponNumber) {
    std::string name = "Pistol";
    if (const WeaponsInfo* catalogue = WeaponsInfo::Load())
        if (const Weapon* weapon = catalogue->At(weaponNumber)) {
            const std::string& image = weapon->weaponImage.path;
            const auto slash = image.find_last_of('/');
            name = slash == std::string::npos ? image : image.substr(slash + 1);
        }
    const std::string path = "Level/Hands/" + name;
    auto [it, added] = pictures_.try_emplace(path, nullptr);
    if (added) it->second = SpritePicture(HasAsset(path) ? path : "Level/Hands/Pistol");
    return it->second;
}

// Fills in what stays fixed during a level and clears what was remembered of the last one. The
// picture cache is kept, since its paths do not depend on the level.
void LevelViewBuilder::Reset(const Toolkit::LevelWorld& level, Engine::FirstPersonView& view) {
    level_ = &level;
    // The entries are keyed by address, which an enemy of the new level could share with an old
    // one.
    enemies_.clear();
    const Toolkit::GridMap& map = level.Map();
    view.gridWidth = map.Width();
    view.gridHeight = map.Height();
    view.cellSize = map.CellSize();
    view.wallHeight = map.CellSize() * 1.5f;
    // The eye is at 1.6, or lower under low walls: cells of 2 give walls of 3 and an eye at 1.6,
    // cells of 1 give walls of 1.5 and an eye at 0.825.
    view.eyeHeight = std::min(1.6f, view.wallHeight * 0.55f);
    view.cells.assign(static_cast<std::size_t>(map.CellCount()), 0);
    // Zero means an open cell. The clamp keeps a wall numbered 0 from turning into an opening and
    // a number above 255 from wrapping in the byte.
    for (int z = 0; z < map.Height(); ++z)
        for (int x = 0; x < map.Width(); ++x)
            if (map.IsWall(x, z))
                view.cells[static_cast<std::size_t>(map.Index({x, z}))] =
                    static_cast<std::uint8_t>(std::clamp(map.WallTexture(x, z), 1, 255));
    view.wallPictures.clear();
    // One entry for each value a wall cell can hold, so no cell lacks a picture; picture k sits at
    // index k - 1.
    for (int k = 1; k <= 255; ++k)
        view.wallPictures.push_back(SpritePicture(kWallPictures[(k - 1) % 4]));
    view.crosshair = SpritePicture("Level/Crosshair");
    view.weapon.muzzleFlash = SpritePicture("Level/MuzzleFlash");
    // -1 means nothing to compare with yet, so the first Build of a level shows no false hurt,
    // kill or weapon event.
    playerHitPoints_ = -1;
    weaponNumber_ = -1;
    handPictureFor_.reset();
    // The weapon starts fully down and rises into view.
    lowered_ = 1;
    hurt_ = recoil_ = zoom_ = hitMarker_ = damageMark_ = 0;
    hitMarkerKill_ = false;
    liveEnemies_ = -1;
    // Starts from the current count, so hits taken before this view began leave no mark.
    hitsTaken_ = level.Player() ? level.Player()->HitsTaken() : 0;
}

// A dt of 0 refreshes the view without fading anything. An event first noticed in such a call is
// kept at full strength for the next one, and is not counted twice, as the counters are updated at
// once.
bool LevelViewBuilder::Build(float dt, Engine::FirstPersonView& view) {
    const Toolkit::LevelWorld* level = Toolkit::LevelWorld::Find();
    if (!level) {
        // Forgetting the level makes the next one go through Reset even if it is created at the
        // same address.
        level_ = nullptr;
        return false;
    }
    if (level != level_) Reset(*level, view);
    const Toolkit::PlayerCharacter* player = level->Player();
    if (player) {
        const Engine::Vector2 position = player->Position();
        view.position = position;
        view.yaw = player->Yaw();
        const float moved = (position - lastPosition_).Length();
        // The weapon's sway follows distance walked, not time. A jump of 1 or more, as when the
        // player is placed elsewhere, is left out so that the weapon does not jerk.
        if (moved < 1) bob_ += moved * 2.4f;
        lastPosition_ = position;
        if (playerHitPoints_ >= 0 && player->HitPoints() < playerHitPoints_) hurt_ = 1;
        playerHitPoints_ = player->HitPoints();
        if (player->HitsTaken() != hitsTaken_) {
            hitsTaken_ = player->HitsTaken();
            const Engine::Vector2 from = player->LastDamageSource() - position;
            // A source at the player's own position has no direction, so no mark is shown for it.
            if (from.Length() > 1e-3f) {
                damageMark_ = 1;
                // Relative to where the player faced when hit, and not updated as the player
                // turns. Heading 170 with yaw -170 gives 340, wrapped to -20.
                damageDirection_ = Engine::Wrap180(Engine::HeadingOf(from) - player->Yaw());
            }
        }
        const bool zoomHeld = player->GetInputReader().Frame().zoomHeld && !player->IsDead();
        zoom_ = Toward(zoom_, zoomHeld ? 1.0f : 0.0f, 1 / kZoomSeconds, dt);
    }
    hurt_ = Toward(hurt_, 0, 1 / kHurtSeconds, dt);
    view.hurt = hurt_;
    damageMark_ = Toward(damageMark_, 0, 1 / kDamageMarkSeconds, dt);
    view.damageMark = damageMark_;
    view.damageDirection = damageDirection_;
    // Halfway into the zoom, the view is 75 - 35 * 0.5 = 57.5 degrees wide.
    view.fieldOfView = kFieldOfView - (kFieldOfView - kZoomedFieldOfView) * zoom_;

    view.billboards.clear();
    for (const auto& ref : level->Enemies()) {
        const Toolkit::Enemy* enemy = ref.Get();
        if (!enemy) continue;
        // A new entry starts at 0 hit points, so an enemy first seen with points left does not
        // flash.
        EnemyLook& look = enemies_[enemy];
        if (enemy->HitPoints() < look.hitPoints) look.flash = 1;
        look.hitPoints = enemy->HitPoints();
        look.flash = Toward(look.flash, 0, 1 / kFlashSeconds, dt);
        Engine::Billboard b;
        b.position = enemy->Position();
        const int frame = FrameOf(*enemy);
        // A separate flag, as a null picture is also a finished lookup and must not be repeated
        // every frame.
        if (!look.pictured[frame]) {
            look.pictures[frame] = EnemyPicture(*enemy, frame);
            look.pictured[frame] = true;
        }
        b.picture = look.pictures[frame];
        b.height = enemy->stats.height;
        b.width = WidthFor(b.picture, b.height);
        b.flash = look.flash * 0.8f;
        view.billboards.push_back(b);
    }

    const Toolkit::Weapon* weapon = player ? player->CurrentWeapon() : nullptr;
    if (weapon) {
        // Each weapon has its own counters, so after a switch they are taken over first; otherwise
        // the new weapon's earlier shots could look like one fired now.
        if (player->CurrentWeaponNumber() != weaponNumber_) {
            weaponNumber_ = player->CurrentWeaponNumber();
            shotsFired_ = weapon->ShotsFired();
            hits_ = weapon->Hits();
        }
        if (weapon->ShotsFired() > shotsFired_) {
            recoil_ = 1;
            if (weapon->Hits() > hits_) {
                hitMarker_ = 1;
                // liveEnemies_ still holds the count from the previous Build here, so a fall from
                // 5 to 4 along with a hit marks a kill.
                hitMarkerKill_ = liveEnemies_ >= 0 && level->LiveEnemyCount() < liveEnemies_;
            }
        }
        shotsFired_ = weapon->ShotsFired();
        hits_ = weapon->Hits();
        // 0 is fully raised and 1 fully lowered. At 4 per second, the whole way takes a quarter of
        // a second.
        float target = 0;
        switch (weapon->GetState()) {
        case Toolkit::Weapon::State::Reloading:
            target = 0.55f;
            break;
        case Toolkit::Weapon::State::Holstered:
        case Toolkit::Weapon::State::Lowering:
            target = 1;
            break;
        default:
            break;
        }
        lowered_ = Toward(lowered_, target, 4, dt);
        if (handPictureFor_ != weaponNumber_) {
            handPicture_ = HandPicture(weaponNumber_);
            handPictureFor_ = weaponNumber_;
        }
        view.weapon.picture = handPicture_;
    } else {
        // The view keeps the last picture, so a weapon that is gone sinks out of sight instead of
        // vanishing.
        lowered_ = Toward(lowered_, 1, 4, dt);
    }
    // Must follow the kill check above, which needs the old count.
    liveEnemies_ = level->LiveEnemyCount();
    hitMarker_ = Toward(hitMarker_, 0, 1 / kHitMarkerSeconds, dt);
    view.hitMarker = hitMarker_;
    view.hitMarkerKill = hitMarkerKill_;
    recoil_ = Toward(recoil_, 0, 1 / kRecoilSeconds, dt);
    view.weapon.recoil = recoil_;
    // Aiming through the zoom, the weapon dips a little out of the way.
    view.weapon.lowered = std::max(lowered_, zoom_ * kZoomLowered);
    view.weapon.bob = bob_;
    return true;
}
