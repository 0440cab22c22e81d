#pragma once
// One level as read from its file (docs/levels.md describes the format): the grid map, where the
// player starts, the enemies, the trigger volumes and ledges, and the cash paid for a win.
#include "toolkit/GridMap.h"

#include <string>
#include <vector>

namespace Toolkit {

// A rectangle of cells, both corners included.
struct CellRect {
    GridCell min, max;
};

struct EnemySpawn {
    GridCell cell;
    std::string kind;   // a name of EnemyKind's table
    float strength = 1; // scales the kind's hit points and damage
    float heading = 0;  // degrees, like the player's yaw
    // Cells it walks to in turn and back again while it has not found the player, each in a
    // straight line from the one before (its own cell first).
    std::vector<GridCell> patrol = {};
    bool hunting = false; // it knows where the player is from the start
};

// A sensor volume; entering it raises the trigger's event. An alerting trigger also wakes every
// enemy standing in its area when the player steps in (an ambush).
struct TriggerSpawn {
    std::string name;
    CellRect area;
    bool alert = false;
};

// A ledge: a sensor at its top and a barrier that something entering the sensor arms (so the
// player who climbed up cannot step back off the edge).
struct LedgeSpawn {
    CellRect trigger;
    CellRect barrier;
};

struct LevelData {
    std::string name; // resource path or file name, for log lines
    int number = 0;   // level number, counted from 1 (0 when the file does not say)
    GridMap map;
    GridCell playerStart;
    float playerHeading = 0; // degrees: 0 looks along +z, 90 along +x
    std::vector<EnemySpawn> enemies;
    std::vector<TriggerSpawn> triggers;
    std::vector<LedgeSpawn> ledges;
    int winReward = 0;
};

} // namespace Toolkit
