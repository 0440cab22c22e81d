#pragma once
// Builds a level's toolkit objects into the running world from a level's data; a level scene's
// builder calls it and adds the game's own objects (controller, HUD) around them. Objects:
//   "Level"                  LevelWorld
//   "Player"                 PlayerCharacter, with one child per weapon ("Player/Pistol", ...)
//                            each carrying a Weapon and an Engine::Animator
//   "Enemies/Enemy1" ...     Enemy, in the level file's order
//   "Triggers/<name>"        TriggerVolume
//   "Ledges/Ledge1" ...      TriggerVolume, with a child "Barrier" carrying a disabled BoxCollider
#include "toolkit/LevelData.h"

#include <vector>

namespace Engine {
class GameObject;
class World;
} // namespace Engine

namespace Toolkit {

class BoxCollider;
class Enemy;
class LevelWorld;
class PlayerCharacter;
class TriggerVolume;

struct LedgeObjects {
    TriggerVolume* trigger = nullptr;
    BoxCollider* barrier = nullptr;
};

struct LevelObjects {
    LevelWorld* world = nullptr;
    PlayerCharacter* player = nullptr;
    std::vector<Enemy*> enemies;
    std::vector<TriggerVolume*> triggers;
    std::vector<LedgeObjects> ledges;
};

class LevelBuilder {
public:
    static LevelObjects Build(Engine::World& world, const LevelData& level);
};

} // namespace Toolkit
