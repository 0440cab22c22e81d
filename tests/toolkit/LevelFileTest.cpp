/*
 * Checks how level files become level data, and what the loader reports when a file is wrong. Many
 * cases take one valid JSON text, change or drop a single field and hand the result to the loader,
 * so that one field explains the outcome. A sound file gives a level, an unusable one gives no
 * level and a single warning, and a doubtful one gives a level together with a warning. The later
 * cases read real files through the content root, which is shared state that one case redirects.
 * The last case holds twenty shipped levels to a set of playability rules.
 */
#include "toolkit/LevelLoader.h"

#include "engine/core/Resources.h"
#include "tests/support/TestSupport.h"
#include "toolkit/EnemyKind.h"
#include "toolkit/FlowField.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>

namespace {
// The base text that With edits. Its map is 5 by 3 with just two floor cells, [1, 1] and [2, 1];
// the '3' at [3, 1] is a wall. The refusal cases depend on this layout, using [3, 1] as a wall and
// [9, 1] as a cell off the map, so a change to the map changes the messages they expect.
const char* const kGood = R"({
  "type": "Level", "number": 4, "cellSize": 1.5, "winReward": 250,
  "map": ["#####", "#..3#", "#####"],
  "player": {"cell": [1, 1], "heading": 90},
  "enemies": [{"cell": [2, 1], "kind": "Sniper", "strength": 2, "patrol": [[1, 1], [2, 1]], "hunting": true}],
  "triggers": [{"name": "Exit", "from": [2, 1], "to": [1, 1]}],
  "ledges": [{"trigger": {"from": [1, 1], "to": [1, 1]}, "barrier": {"from": [2, 1], "to": [2, 1]}}]
})";

// Returns the base level with one top-level field replaced, or removed when the value is empty.
// The value is parsed as JSON, so a string has to bring its own quote marks, and malformed text
// would throw here before the loader ever saw it.
std::string With(const std::string& field, const std::string& value) {
    auto json = nlohmann::json::parse(kGood);
    if (value.empty())
        json.erase(field);
    else
        json[field] = nlohmann::json::parse(value);
    return json.dump();
}
} // namespace

TEST(LevelFile, ReadsEveryField) {
    const auto level = Toolkit::LevelLoader::FromText(kGood, "good");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->number, 4);
    EXPECT_EQ(level->winReward, 250);
    EXPECT_EQ(level->map.CellSize(), 1.5f);
    // Arguments are x, then z. A digit in a row is the wall's texture number, '#' counts as
    // texture 1, and floor reads as 0.
    EXPECT_EQ(level->map.WallTexture(3, 1), 3);
    EXPECT_EQ(level->map.WallTexture(0, 0), 1);
    EXPECT_EQ(level->map.WallTexture(1, 1), 0);
    EXPECT_EQ(level->playerHeading, 90);
    ASSERT_EQ(level->enemies.size(), 1u);
    EXPECT_EQ(level->enemies[0].kind, "Sniper");
    EXPECT_EQ(level->enemies[0].strength, 2);
    EXPECT_EQ(level->enemies[0].patrol, (std::vector<Toolkit::GridCell>{{1, 1}, {2, 1}}));
    EXPECT_TRUE(level->enemies[0].hunting);
    ASSERT_EQ(level->triggers.size(), 1u);
    // The file runs from [2, 1] to [1, 1], so the loader has to sort the corners. Tests of whether
    // a cell lies in an area compare against min and max and would match nothing if they were
    // swapped.
    EXPECT_EQ(level->triggers[0].area.min, (Toolkit::GridCell{1, 1})) << "corners in either order";
    EXPECT_EQ(level->ledges.size(), 1u);
}

// In the expected messages map rows count from 0, while enemies, patrol points, triggers and
// ledges count from 1.
TEST(LevelFile, RefusesAnUnusableFileWithOneLineNamingTheProblem) {
    struct Case {
        std::string text, problem;
    };
    // Several numbers are picked to hit one check and not its neighbour. A cellSize of 1e30 fits a
    // float and fails the 1 to 8 range, while 1e39 is beyond the largest float, about 3.4e38, and
    // is refused as out of range. 18446744073709551615 is the largest unsigned 64-bit value;
    // wrapped to a signed type it would read as -1, so it has to be refused before any narrowing.
    // A strength of 1e37 still fits a float but is too large.
    const std::vector<Case> cases = {
        {"{ not json", "is not valid JSON"},
        {"[1, 2]", "is not a JSON object"},
        {With("type", "\"Weapon\""), "'type' is not \"Level\""},
        {With("map", ""), "'map' is not a list of rows"},
        {With("map", "[]"), "'map' is not a list of rows"},
        {With("map", R"(["###", "#.", "###"])"), "row 1 has 2 cells, expected 3"},
        {With("map", R"(["###", "#x#", "###"])"), "row 1 has an unknown cell 'x'"},
        {With("map", R"(["###", 5, "###"])"), "row 1 is not a string"},
        {With("cellSize", "0"), "'cellSize' is not positive"},
        {With("cellSize", "\"big\""), "level 'cellSize' is not a number"},
        {With("cellSize", "0.001"), "'cellSize' is outside 1 to 8"},
        {With("cellSize", "1e30"), "'cellSize' is outside 1 to 8"},
        {With("cellSize", "1e39"), "level 'cellSize' is out of range"},
        {With("number", "18446744073709551615"), "level 'number' is out of range"},
        {With("winReward", "-5"), "'winReward' is negative"},
        {With("winReward", "1.5"), "level 'winReward' is not an integer"},
        {With("player", ""), "has no 'player'"},
        {With("player", R"({"cell": [0, 0]})"), "player cell [0, 0] is a wall"},
        {With("player", R"({"cell": [9, 1]})"), "player cell [9, 1] is off the map"},
        {With("player", R"({"cell": [1]})"), "player 'cell' is not a cell [x, z]"},
        {With("player", R"({"cell": [18446744073709551615, 1]})"), "player 'cell' is off the map"},
        {With("player", R"({"cell": [1, 1], "heading": 1e39})"), "player 'heading' is out of range"},
        {With("enemies", R"([{"cell": [3, 1]}])"), "enemy 1 cell [3, 1] is a wall"},
        {With("enemies", R"([{"cell": [2, 1], "strength": 0}])"), "enemy 1 'strength' is not positive"},
        {With("enemies", R"([{"cell": [2, 1], "strength": 1e39}])"), "enemy 1 'strength' is out of range"},
        {With("enemies", R"([{"cell": [2, 1], "strength": 1e37}])"), "enemy 1 'strength' is too large"},
        {With("enemies", R"({"cell": [2, 1]})"), "'enemies' is not a list"},
        {With("enemies", R"([{"cell": [2, 1], "patrol": [[1, 1], [3, 1]]}])"),
         "enemy 1 patrol point 2 cell [3, 1] is a wall"},
        {With("enemies", R"([{"cell": [2, 1], "patrol": [1, 1]}])"),
         "enemy 1 patrol point 1 'cell' is not a cell [x, z]"},
        {With("enemies", R"([{"cell": [2, 1], "hunting": 1}])"), "enemy 1 'hunting' is not true or false"},
        {With("triggers", R"([{"name": "a/b", "from": [1, 1], "to": [1, 1]}])"),
         "trigger 1 'name' is not a plain name"},
        {With("triggers", R"([{"from": [1, 1], "to": [7, 1]}])"), "trigger 1 reaches off the map"},
        {With("ledges", R"([{"trigger": {"from": [1, 1], "to": [1, 1]}}])"),
         "ledge 1 needs a 'trigger' and a 'barrier'"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps the count below to that case's own warnings.
        Engine::ScopedLogCapture log;
        EXPECT_FALSE(Toolkit::LevelLoader::FromText(c.text, "Levels/Bad")) << c.problem;
        const auto warnings = log->Texts(Engine::LogLevel::Warning);
        // One line exactly: a loader that carried on after the first problem would add more. This
        // also guards the index into the list below.
        ASSERT_EQ(warnings.size(), 1u) << c.problem;
        EXPECT_EQ(warnings[0], "Level Levels/Bad: " + c.problem);
    }
}

TEST(LevelFile, AnUnknownEnemyKindBecomesTheFirstKindWithAWarning) {
    Engine::ScopedLogCapture log;
    const auto level =
        Toolkit::LevelLoader::FromText(With("enemies", R"([{"cell": [2, 1], "kind": "Dragon"}])"), "x");
    // Unlike the refusals above, a wrong kind costs only the kind: the enemy stays in the list and
    // the level loads.
    ASSERT_TRUE(level);
    EXPECT_EQ(level->enemies[0].kind, "Grunt");
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning,
                              "Level x: enemy 1 has an unknown kind 'Dragon'; it becomes a Grunt"));
}

TEST(LevelFile, ALevelWithoutEnemiesIsLoadedWithAWarning) {
    // An empty list and an absent field (With erases it for "") have to end in the same warning.
    for (const char* enemies : {"[]", ""}) {
        Engine::ScopedLogCapture log;
        const auto level = Toolkit::LevelLoader::FromText(With("enemies", enemies), "empty");
        ASSERT_TRUE(level) << enemies;
        EXPECT_TRUE(level->enemies.empty());
        EXPECT_EQ(
            log->Texts(Engine::LogLevel::Warning),
            (std::vector<std::string>{"Level empty: it has no enemies; it is won as soon as it starts"}))
            << enemies;
    }
}

TEST(LevelFile, AnEnemySealedOffFromThePlayerIsLoadedWithAWarning) {
    Engine::ScopedLogCapture log;
    // The wall at x = 3 splits the floor into cells 1 to 2 and 4 to 5. The player at [1, 1] and
    // the enemy at [2, 1] share the left part, so this load is silent.
    const auto level =
        Toolkit::LevelLoader::FromText(With("map", R"(["#######", "#..#..#", "#######"])"), "sealed");
    ASSERT_TRUE(level);
    EXPECT_TRUE(log->Texts(Engine::LogLevel::Warning).empty()) << "the enemy next to the player is reachable";

    auto json = nlohmann::json::parse(With("map", R"(["#######", "#..#..#", "#######"])"));
    // The added enemy has nothing but a cell, on the far side of the wall. Its omitted fields must
    // not cause warnings of their own, or the exact list below would not match.
    json["enemies"].push_back({{"cell", {5, 1}}});
    ASSERT_TRUE(Toolkit::LevelLoader::FromJson(json, "sealed"));
    // The capture has been open since the start of the test, so a single entry also shows that
    // enemy 1 is still not reported.
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning),
              (std::vector<std::string>{"Level sealed: enemy 2 at cell [5, 1] cannot be reached from the "
                                        "player's start; the level cannot be won"}));
}

// The file's place names the level; a "number" inside that disagrees is said, and the place wins.
TEST(LevelFile, ANumberThatDisagreesWithTheFileIsWarnedAbout) {
    TestSupport::TempDir content;
    std::filesystem::create_directories(content.File("Levels"));
    // The content root is global, so from here LoadLevel looks in the temporary directory.
    Engine::Resources::SetContentRoot(content.Path());
    struct Case {
        const char* number;
        bool warned;
    };
    // A matching number and an absent one are both silent; only the 1 inside the file for level 2
    // is reported.
    for (const Case c : {Case{"2", false}, Case{"", false}, Case{"1", true}}) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before LoadLevel opens the file. Each round truncates what the last one wrote.
        std::ofstream(content.File("Levels/Level2.json")) << With("number", c.number);
        Engine::ScopedLogCapture log;
        const auto level = Toolkit::LevelLoader::LoadLevel(2);
        ASSERT_TRUE(level) << c.number;
        EXPECT_EQ(level->number, 2);
        const auto warnings = log->Texts(Engine::LogLevel::Warning);
        if (c.warned)
            EXPECT_EQ(warnings,
                      (std::vector<std::string>{"Level Levels/Level2: 'number' is 1, but the file is "
                                                "level 2; it plays as level 2"}));
        else
            EXPECT_TRUE(warnings.empty()) << c.number;
    }
    // Tests that run later in the same process expect the shipped content again.
    Engine::Resources::SetContentRoot(TestSupport::ContentDir());
}

TEST(LevelFile, AMissingFileIsALogLineNotACrash) {
    TestSupport::WorldFixture f;
    EXPECT_FALSE(Toolkit::LevelLoader::LoadLevel(99));
    const auto warnings = f.log->Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The message carries the full path that was tried, built from the content root, as well as
    // the level's short name.
    EXPECT_EQ(warnings[0],
              "Level Levels/Level99: cannot read " + TestSupport::ContentDir() + "/Levels/Level99.json");
}

// Every shipped level loads, starts the player on floor and lets every enemy reach the player;
// its patrols walk straight legs and every ambush holds enemies. The levels are each their own:
// no two share a map or the player's start.
TEST(LevelFile, EveryShippedLevelIsPlayable) {
    TestSupport::WorldFixture f;
    // Starting at 0 means level 1 needs a positive reward, and each later level has to beat the
    // one before it.
    int previousReward = 0;
    std::set<std::vector<std::string>> maps;
    // The heading is part of the key, so two levels may share a start cell if the player faces a
    // different way.
    std::set<std::tuple<int, int, float>> starts;
    for (int n = 1; n <= 20; ++n) {
        const auto level = Toolkit::LevelLoader::LoadLevel(n);
        // Ends the whole test at the first level that does not load, because everything below
        // dereferences it.
        ASSERT_TRUE(level) << "level " << n;
        EXPECT_EQ(level->number, n);
        EXPECT_TRUE(level->map.IsFloor(level->playerStart)) << n;
        EXPECT_FALSE(level->enemies.empty()) << n;
        EXPECT_GT(level->winReward, previousReward) << "rewards rise, level " << n;
        previousReward = level->winReward;
        const auto& map = level->map;
        // Writes the map back as text from its texture numbers, '0' for floor, so two maps with
        // the same walls but different textures count as different. A repeated map makes insert
        // return false in its second value.
        std::vector<std::string> rows;
        for (int z = 0; z < map.Height(); ++z) {
            std::string row;
            for (int x = 0; x < map.Width(); ++x)
                row += static_cast<char>('0' + map.WallTexture(x, z));
            rows.push_back(row);
        }
        EXPECT_TRUE(maps.insert(rows).second) << "level " << n << " has a map of its own";
        EXPECT_TRUE(starts.insert({level->playerStart.x, level->playerStart.z, level->playerHeading}).second)
            << "level " << n << " has a start of its own";
        Toolkit::FlowField field;
        // Computed once from the player's start, the field answers reachability for all enemies of
        // this level.
        field.Compute(map, level->playerStart);
        for (std::size_t i = 0; i < level->enemies.size(); ++i) {
            const auto& e = level->enemies[i];
            EXPECT_TRUE(field.Reachable(e.cell)) << "level " << n << " enemy " << i + 1;
            EXPECT_NE(e.cell, level->playerStart) << "level " << n << " enemy " << i + 1;
            EXPECT_TRUE(Toolkit::EnemyKind::Exists(e.kind)) << n;
            // The first leg runs from the enemy's own cell. For an enemy at A with patrol B, C the
            // legs checked are A to B and B to C.
            Toolkit::GridCell from = e.cell;
            for (const auto& to : e.patrol) {
                EXPECT_TRUE(map.HasLineOfSight(map.CellCentre(from), map.CellCentre(to)))
                    << "level " << n << " enemy " << i + 1 << " patrol leg to [" << to.x << ", " << to.z
                    << "]";
                from = to;
            }
        }
        for (const auto& trigger : level->triggers) {
            // Only alerting triggers are ambushes; a plain one may be empty or cover the start.
            if (!trigger.alert) continue;
            const auto& a = trigger.area;
            const bool holds = std::any_of(level->enemies.begin(), level->enemies.end(), [&](const auto& e) {
                // Both corners belong to the area, so a one-cell trigger, with min equal to max,
                // still holds an enemy standing on it.
                return e.cell.x >= a.min.x && e.cell.x <= a.max.x && e.cell.z >= a.min.z &&
                       e.cell.z <= a.max.z;
            });
            EXPECT_TRUE(holds) << "level " << n << " ambush " << trigger.name << " holds enemies";
            EXPECT_FALSE(a.min.x <= level->playerStart.x && level->playerStart.x <= a.max.x &&
                         a.min.z <= level->playerStart.z && level->playerStart.z <= a.max.z)
                << "level " << n << " starts outside its ambushes";
        }
    }
    // One log spans all the loads, so a single warning from one level is enough to fail here.
    EXPECT_TRUE(f.log->Texts(Engine::LogLevel::Warning).empty());
}
