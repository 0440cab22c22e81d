/*
 * Turns the JSON text of a level into a checked LevelData, or into one warning and an empty
 * result. LoadLevel goes through Load, and Load and LoadFile both hand their text to FromText,
 * which parses it for FromJson. The reading helpers report a problem by throwing through Fail, and
 * FromJson catches it, so the helpers can return plain values. The map is read before anything
 * that names a cell, because cells and areas are checked against it. Doubtful but usable content,
 * such as an unknown enemy kind, is logged and the level still loads.
 */
#include "toolkit/LevelLoader.h"

#include "engine/core/AssetFields.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "toolkit/EnemyKind.h"
#include "toolkit/FlowField.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace Toolkit {
namespace {

// Limit for both sides of the map, in cells. With the largest cell size a map spans at most 256 *
// 8 = 2048 units. Cell also uses it as a first, coarse limit for coordinates.
constexpr int kMaxSide = 256;
// The widest body (a Brute) must pass through a one-cell corridor. Above the largest size a
// 256-cell map grows past the couple of kilometres in which Box2D keeps its precision, and a
// walking player's steps are lost to float rounding.
constexpr int kMinCellSize = 1;
constexpr int kMaxCellSize = 8;

// The first problem found in a level file; reading stops there.
struct LevelError {
    // Finishes the sentence that Refused starts with the level's name. The type does not derive
    // from std::exception, so FromJson needs a separate catch for it.
    std::string text;
};

// Never returns, which is why the helpers below can use a pointer or value right after the check
// that would have failed.
[[noreturn]] void Fail(std::string text) { throw LevelError{std::move(text)}; }

// An explicit null counts as a missing field, so "heading": null gives the default. A value that
// is not an object has no fields at all. The pointer leads into `json` and is good only while that
// lives.
const nlohmann::json* Field(const nlohmann::json& json, const char* key) {
    const auto it = json.find(key);
    return it == json.end() || it->is_null() ? nullptr : &*it;
}

// Only a missing field gets the fallback; one that is present but wrong refuses the whole level,
// so a typing error does not quietly turn into a default.
float Number(const nlohmann::json& json, const char* key, float fallback, const std::string& where) {
    const auto* field = Field(json, key);
    if (!field) return fallback;
    if (!field->is_number()) Fail(where + " '" + key + "' is not a number");
    // Beyond a float's range the value would turn into infinity in the level.
    float value = 0;
    if (!Engine::ReadJsonValue(*field, value)) Fail(where + " '" + key + "' is out of range");
    return value;
}

// The parser treats 3.0 as a floating-point number, so it is refused here although its value is
// whole.
int Integer(const nlohmann::json& json, const char* key, int fallback, const std::string& where) {
    const auto* field = Field(json, key);
    if (!field) return fallback;
    if (!field->is_number_integer()) Fail(where + " '" + key + "' is not an integer");
    int value = 0;
    if (!Engine::ReadJsonValue(*field, value)) Fail(where + " '" + key + "' is out of range");
    return value;
}

// Reads [x, z] without knowing the map, so the range test is only a coarse one. On a map 12 cells
// wide, [300, 3] stops here, while [40, 3] passes and is caught by the caller's check against the
// real size. Negative values down to -256 pass in the same way.
GridCell Cell(const nlohmann::json& json, const char* key, const std::string& where) {
    const auto* field = Field(json, key);
    if (!field) Fail(where + " has no '" + std::string(key) + "'");
    if (!field->is_array() || field->size() != 2 || !(*field)[0].is_number_integer() ||
        !(*field)[1].is_number_integer())
        Fail(where + " '" + key + "' is not a cell [x, z]");
    int x = 0, z = 0;
    if (!Engine::ReadJsonValue((*field)[0], x) || !Engine::ReadJsonValue((*field)[1], z) || x < -kMaxSide ||
        x > kMaxSide || z < -kMaxSide || z > kMaxSide)
        Fail(where + " '" + key + "' is off the map");
    return {x, z};
}

// For places where something has to stand: the cell must be on the map and must not be a wall. The
// bounds are tested first, so a cell off the map gets its own message and IsFloor is asked only
// about cells on it.
GridCell FloorCell(const GridMap& map, const nlohmann::json& json, const char* key,
                   const std::string& where) {
    const GridCell cell = Cell(json, key, where);
    if (!map.InBounds(cell))
        Fail(where + " cell [" + std::to_string(cell.x) + ", " + std::to_string(cell.z) + "] is off the map");
    if (!map.IsFloor(cell))
        Fail(where + " cell [" + std::to_string(cell.x) + ", " + std::to_string(cell.z) + "] is a wall");
    return cell;
}

// The corners may be given in any order, as each axis is sorted by itself: from [5, 2] to [3, 6]
// gives min [3, 2] and max [5, 6]. With both corners on the map the whole rectangle is. Unlike
// FloorCell it accepts walls inside the area.
CellRect Area(const GridMap& map, const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) Fail(where + " is not an object");
    CellRect rect{Cell(json, "from", where), Cell(json, "to", where)};
    if (rect.min.x > rect.max.x) std::swap(rect.min.x, rect.max.x);
    if (rect.min.z > rect.max.z) std::swap(rect.min.z, rect.max.z);
    if (!map.InBounds(rect.min) || !map.InBounds(rect.max)) Fail(where + " reaches off the map");
    return rect;
}

// Works in two passes: the first proves that each row is a string and that all have the same
// length, the second fills the grid. The GridMap is therefore created with its final size, and the
// second pass can take the strings without checking again. The row index is z and the position
// within a row is x.
GridMap ReadMap(const nlohmann::json& json) {
    const auto* rows = Field(json, "map");
    if (!rows || !rows->is_array() || rows->empty()) Fail("'map' is not a list of rows");
    if (rows->size() > kMaxSide) Fail("'map' has more than " + std::to_string(kMaxSide) + " rows");
    const float cellSize = Number(json, "cellSize", 2, "level");
    if (cellSize <= 0) Fail("'cellSize' is not positive");
    if (cellSize < kMinCellSize || cellSize > kMaxCellSize)
        Fail("'cellSize' is outside " + std::to_string(kMinCellSize) + " to " + std::to_string(kMaxCellSize));
    std::size_t width = 0;
    for (std::size_t z = 0; z < rows->size(); ++z) {
        const auto& row = (*rows)[z];
        if (!row.is_string()) Fail("row " + std::to_string(z) + " is not a string");
        const auto length = row.get_ref<const std::string&>().size();
        // The first row sets the width that the others have to match; its own length is still
        // checked for zero and for the maximum below.
        if (z == 0) width = length;
        if (length == 0) Fail("row " + std::to_string(z) + " is empty");
        if (length > kMaxSide)
            Fail("row " + std::to_string(z) + " is longer than " + std::to_string(kMaxSide));
        if (length != width)
            Fail("row " + std::to_string(z) + " has " + std::to_string(length) + " cells, expected " +
                 std::to_string(width));
    }
    GridMap map(static_cast<int>(width), static_cast<int>(rows->size()), cellSize);
    for (std::size_t z = 0; z < rows->size(); ++z) {
        const auto& row = (*rows)[z].get_ref<const std::string&>();
        for (std::size_t x = 0; x < row.size(); ++x) {
            // '#' and '1' give the same wall; a digit passes its own value on, so '7' is a wall
            // with 7. '0' is not a digit that counts here and is refused like any other unknown
            // character.
            const char c = row[x];
            const int cx = static_cast<int>(x), cz = static_cast<int>(z);
            if (c == '.')
                map.SetCell(cx, cz, CellKind::Floor);
            else if (c == '#')
                map.SetCell(cx, cz, CellKind::Wall, 1);
            else if (c >= '1' && c <= '9')
                map.SetCell(cx, cz, CellKind::Wall, c - '0');
            else
                Fail("row " + std::to_string(z) + " has an unknown cell '" + std::string(1, c) + "'");
        }
    }
    return map;
}

// A level is won when every enemy is dead: one without enemies is won as soon as it starts, one
// with an enemy sealed off from the player never. Either still loads (the rest of it may be what a
// designer is working on), but not silently.
void WarnIfItCannotBePlayed(const LevelData& level) {
    if (level.enemies.empty()) {
        Engine::Log::Warning("Level " + level.name + ": it has no enemies; it is won as soon as it starts");
        return;
    }
    // One field computed from the player's start answers for all enemies. The loop does not stop
    // at the first enemy that is cut off, so each of them gets a warning line.
    FlowField field;
    field.Compute(level.map, level.playerStart);
    for (std::size_t i = 0; i < level.enemies.size(); ++i) {
        const GridCell cell = level.enemies[i].cell;
        if (field.Reachable(cell)) continue;
        Engine::Log::Warning("Level " + level.name + ": enemy " + std::to_string(i + 1) + " at cell [" +
                             std::to_string(cell.x) + ", " + std::to_string(cell.z) +
                             "] cannot be reached from the player's start; the level cannot be won");
    }
}

// Returns a complete level or throws; a half-filled one never leaves this function. Fields it does
// not know are ignored. Messages count list entries from 1, rows of the map from 0.
LevelData Read(const nlohmann::json& json, const std::string& name) {
    if (!json.is_object()) Fail("is not a JSON object");
    // The type may be left out, but if it is there it has to be "Level", so that some other kind
    // of JSON file is not taken for a level.
    if (const auto* type = Field(json, "type"); type && (!type->is_string() || *type != "Level"))
        Fail("'type' is not \"Level\"");
    LevelData level;
    level.name = name;
    level.number = Integer(json, "number", 0, "level");
    level.winReward = Integer(json, "winReward", 0, "level");
    if (level.winReward < 0) Fail("'winReward' is negative");
    level.map = ReadMap(json);

    const auto* player = Field(json, "player");
    if (!player || !player->is_object()) Fail("has no 'player'");
    level.playerStart = FloorCell(level.map, *player, "cell", "player");
    level.playerHeading = Number(*player, "heading", 0, "player");

    if (const auto* enemies = Field(json, "enemies")) {
        if (!enemies->is_array()) Fail("'enemies' is not a list");
        for (std::size_t i = 0; i < enemies->size(); ++i) {
            const auto& entry = (*enemies)[i];
            const std::string where = "enemy " + std::to_string(i + 1);
            if (!entry.is_object()) Fail(where + " is not an object");
            EnemySpawn spawn;
            spawn.cell = FloorCell(level.map, entry, "cell", where);
            // The first name in the kind table serves both an entry without a kind and, with a
            // warning, one whose kind is unknown.
            spawn.kind = EnemyKind::Names().front();
            if (const auto* kind = Field(entry, "kind")) {
                if (!kind->is_string()) Fail(where + " 'kind' is not a string");
                spawn.kind = kind->get<std::string>();
                if (!EnemyKind::Exists(spawn.kind)) {
                    Engine::Log::Warning("Level " + name + ": " + where + " has an unknown kind '" +
                                         spawn.kind + "'; it becomes a " + EnemyKind::Names().front());
                    spawn.kind = EnemyKind::Names().front();
                }
            }
            spawn.strength = Number(entry, "strength", 1, where);
            if (spawn.strength <= 0) Fail(where + " 'strength' is not positive");
            // An enemy with infinite hit points could never be killed.
            const EnemyStats stats = EnemyKind::Stats(spawn.kind, spawn.strength);
            if (!std::isfinite(stats.hitPoints) || !std::isfinite(stats.damage))
                Fail(where + " 'strength' is too large");
            spawn.heading = Number(entry, "heading", 0, where);
            if (const auto* patrol = Field(entry, "patrol")) {
                if (!patrol->is_array()) Fail(where + " 'patrol' is not a list of cells");
                for (std::size_t k = 0; k < patrol->size(); ++k) {
                    // Patrol points are bare [x, z] pairs, while FloorCell looks up a named field.
                    // Wrapping each as {"cell": [x, z]} gives it the same checks and messages as a
                    // spawn cell.
                    const nlohmann::json point = {{"cell", (*patrol)[k]}};
                    spawn.patrol.push_back(FloorCell(level.map, point, "cell",
                                                     where + " patrol point " + std::to_string(k + 1)));
                }
            }
            if (const auto* hunting = Field(entry, "hunting")) {
                if (!hunting->is_boolean()) Fail(where + " 'hunting' is not true or false");
                spawn.hunting = hunting->get<bool>();
            }
            level.enemies.push_back(std::move(spawn));
        }
    }
    if (const auto* triggers = Field(json, "triggers")) {
        if (!triggers->is_array()) Fail("'triggers' is not a list");
        for (std::size_t i = 0; i < triggers->size(); ++i) {
            const auto& entry = (*triggers)[i];
            const std::string where = "trigger " + std::to_string(i + 1);
            TriggerSpawn trigger;
            // Area also checks that the entry is an object, so this loop needs no such test before
            // it reads the other fields.
            trigger.area = Area(level.map, entry, where);
            trigger.name = "Trigger" + std::to_string(i + 1);
            if (const auto* n = Field(entry, "name")) {
                // The name becomes an object name under "Triggers", where a '/' would read as a
                // further path step, so it is refused, as is an empty name.
                if (!n->is_string() || n->get_ref<const std::string&>().empty() ||
                    n->get_ref<const std::string&>().find('/') != std::string::npos)
                    Fail(where + " 'name' is not a plain name");
                trigger.name = n->get<std::string>();
            }
            if (const auto* alert = Field(entry, "alert")) {
                if (!alert->is_boolean()) Fail(where + " 'alert' is not true or false");
                trigger.alert = alert->get<bool>();
            }
            level.triggers.push_back(std::move(trigger));
        }
    }
    if (const auto* ledges = Field(json, "ledges")) {
        if (!ledges->is_array()) Fail("'ledges' is not a list");
        for (std::size_t i = 0; i < ledges->size(); ++i) {
            const auto& entry = (*ledges)[i];
            const std::string where = "ledge " + std::to_string(i + 1);
            if (!entry.is_object()) Fail(where + " is not an object");
            const auto* trigger = Field(entry, "trigger");
            const auto* barrier = Field(entry, "barrier");
            // A null counts as missing here too. Both areas are required, since neither has a
            // sensible default.
            if (!trigger || !barrier) Fail(where + " needs a 'trigger' and a 'barrier'");
            level.ledges.push_back({Area(level.map, *trigger, where + " trigger"),
                                    Area(level.map, *barrier, where + " barrier")});
        }
    }
    // Comes last because it needs the map, the player's start and the full list of enemies. It
    // only logs, so its findings do not refuse the level.
    WarnIfItCannotBePlayed(level);
    return level;
}

// Logs the problem and returns the empty result in one step, so that a caller can write return
// Refused(...) and no failure goes without its warning.
std::optional<LevelData> Refused(const std::string& name, const std::string& problem) {
    Engine::Log::Warning("Level " + name + ": " + problem);
    return std::nullopt;
}

} // namespace

std::string LevelLoader::ResourcePath(int levelNumber) {
    return "Levels/Level" + std::to_string(levelNumber);
}

std::optional<LevelData> LevelLoader::LoadLevel(int levelNumber) {
    auto level = Load(ResourcePath(levelNumber));
    // Load has already logged the reason, so nothing is added here.
    if (!level) return level;
    // The file's place decides which level it is (what it unlocks, what it pays); a "number" that
    // says otherwise is a copy-and-paste slip a level designer wants to hear about.
    if (level->number != 0 && level->number != levelNumber)
        Engine::Log::Warning("Level " + ResourcePath(levelNumber) + ": 'number' is " +
                             std::to_string(level->number) + ", but the file is level " +
                             std::to_string(levelNumber) + "; it plays as level " +
                             std::to_string(levelNumber));
    // Set even when the file gives no number, so a level loaded this way carries the number it was
    // asked for, not 0.
    level->number = levelNumber;
    return level;
}

std::optional<LevelData> LevelLoader::Load(const std::string& resourcePath) {
    std::string text;
    // "Levels/Level7" becomes "<content root>/Levels/Level7.json". Later messages name the level
    // by the shorter resource path.
    const auto file = Engine::Resources::ContentRoot() + "/" + resourcePath + ".json";
    if (Engine::Resources::ReadContent(file, text) != Engine::ContentRead::Read)
        return Refused(resourcePath, "cannot read " + file);
    return FromText(text, resourcePath);
}

// Takes the path as it is, with no content root or extension added, and the level's number stays
// whatever the file says.
std::optional<LevelData> LevelLoader::LoadFile(const std::string& filePath) {
    std::string text;
    if (Engine::Resources::ReadContent(filePath, text) != Engine::ContentRead::Read)
        return Refused(filePath, "cannot read " + filePath);
    return FromText(text, filePath);
}

std::optional<LevelData> LevelLoader::FromText(const std::string& text, const std::string& name) {
    // The false turns off the parser's exceptions, so bad syntax comes back as a discarded value.
    // Thrown from here, a syntax error would miss the handlers in FromJson and reach the caller.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) return Refused(name, "is not valid JSON");
    return FromJson(json, name);
}

std::optional<LevelData> LevelLoader::FromJson(const nlohmann::json& json, const std::string& name) {
    // The first handler takes the problems found by the checks above, the second whatever the JSON
    // or standard library throws during reading. Both end in Refused, so callers see an empty
    // result instead of an exception.
    try {
        return Read(json, name);
    } catch (const LevelError& e) {
        return Refused(name, e.text);
    } catch (const std::exception& e) {
        return Refused(name, std::string("cannot be read: ") + e.what());
    }
}

} // namespace Toolkit
