#include "tests/toolkit/LevelFixture.h"

#include <gtest/gtest.h>

using ToolkitTest::LevelFixture;
using ToolkitTest::LevelOf;
using State = Toolkit::Enemy::State;

TEST(Enemy, StaysIdleUntilItSeesThePlayerThenChasesAroundWalls) {
    // The Hunter fights hand to hand, so it has to come all the way round the wall.
    auto level = LevelOf(
        {
            "#########",
            "#P......#",
            "#######.#",
            "#E......#",
            "#########",
        },
        "Hunter");
    level.enemies[0].heading = 90; // down its corridor
    LevelFixture f(level);
    f.Frames(30);
    EXPECT_EQ(f.enemy().GetState(), State::Idle);
    const auto start = f.enemy().Position();
    EXPECT_EQ(start.x, 1.5f);

    // Round the corner it still sees nothing; down its own corridor it does.
    f.player().Teleport({7.5f, 2.5f});
    f.Frames(2);
    EXPECT_EQ(f.enemy().GetState(), State::Idle);
    f.player().Teleport({7.5f, 3.5f});
    f.Frames(2);
    EXPECT_EQ(f.enemy().GetState(), State::Chasing);

    f.player().Teleport({1.5f, 1.5f});
    f.player().SetInvulnerable(true);
    int attacks = 0;
    f.enemy().attacked.Subscribe([&](Toolkit::Enemy&, bool) { ++attacks; });
    f.Frames(60 * 8);
    // It followed the corridor round to the player and is fighting at arm's length.
    const auto p = f.enemy().Position();
    EXPECT_LT(std::abs(p.x - 1.5f) + std::abs(p.y - 1.5f), f.enemy().stats.attackRange + 0.01f);
    EXPECT_EQ(f.enemy().GetState(), State::Attacking);
    EXPECT_GT(attacks, 3);
    EXPECT_EQ(f.player().HitPoints(), 100) << "invulnerable";
}

TEST(Enemy, AttacksInRangeWithItsRateAndDamage) {
    auto level = LevelOf(
        {
            "#######",
            "#P...E#",
            "#######",
        },
        "Soldier");
    level.enemies[0].heading = 270;
    LevelFixture f(level);
    auto& e = f.enemy();
    e.stats.accuracy = 1; // every attack hits
    int attacks = 0;
    e.attacked.Subscribe([&](Toolkit::Enemy&, bool hit) { attacks += hit ? 1 : 0; });
    f.Frames(60 * 5);
    EXPECT_EQ(e.GetState(), State::Attacking);
    EXPECT_NEAR(attacks, 5, 1);
    EXPECT_FLOAT_EQ(f.player().HitPoints(), 100 - attacks * e.stats.damage);
    EXPECT_EQ(e.Position().x, 5.5f) << "it holds its ground while shooting";
}

TEST(Enemy, DiesOnceRaisesItsDeathEventAndStopsBlocking) {
    LevelFixture f(LevelOf({
        "#######",
        "#P.E..#",
        "#######",
    }));
    auto& e = f.enemy();
    int deaths = 0;
    Toolkit::Enemy* sender = nullptr;
    const Toolkit::Event<Toolkit::Enemy&, const Toolkit::EventArgs&>::Handler counted =
        [&](Toolkit::Enemy& who, const Toolkit::EventArgs&) {
            ++deaths;
            sender = &who;
        };
    int removed = 0;
    const Toolkit::Event<Toolkit::Enemy&, const Toolkit::EventArgs&>::Handler unsubscribed =
        [&](Toolkit::Enemy&, const Toolkit::EventArgs&) { ++removed; };
    e.death.Subscribe(counted);
    e.death.Subscribe(counted); // once only
    e.death.Subscribe(unsubscribed);
    e.death.Unsubscribe(unsubscribed);
    EXPECT_EQ(e.death.SubscriberCount(), 1u);

    e.ApplyDamage(e.stats.hitPoints - 1);
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(e.GetState(), State::Chasing) << "a hit wakes it";
    e.ApplyDamage(5);
    e.ApplyDamage(5);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(sender, &e);
    EXPECT_EQ(removed, 0);
    EXPECT_TRUE(e.IsDead());
    EXPECT_EQ(e.HitPoints(), 0);
    EXPECT_EQ(f.level().LiveEnemyCount(), 0);

    // The player walks through where it fell, and it never moves or attacks again.
    const auto where = e.Position();
    f.player().SetYaw(90);
    Engine::Input::SetKey("w", true);
    f.Frames(120);
    EXPECT_GT(f.player().Position().x, 5);
    EXPECT_EQ(e.Position(), where);
    EXPECT_EQ(f.player().HitPoints(), 100);
}

TEST(Enemy, SharedFieldFollowsThePlayerFromCellToCell) {
    LevelFixture f(LevelOf({
        "########",
        "#P.....#",
        "#......#",
        "########",
    }));
    EXPECT_EQ(f.level().PlayerField().Target(), (Toolkit::GridCell{1, 1}));
    f.player().Teleport({5.5f, 2.5f});
    f.Frames(1);
    EXPECT_EQ(f.level().PlayerField().Target(), (Toolkit::GridCell{5, 2}));
    EXPECT_EQ(f.level().PlayerField().Distance({1, 1}), 4);
}

TEST(Enemy, WhileIdleItSeesOnlyAheadOfItOrCloseBy) {
    struct Case {
        float heading;
        Engine::Vector2 player;
        bool notices;
    };
    const std::vector<Case> cases = {
        {270, {1.5f, 1.5f}, true}, // ahead, 8 away
        {90, {1.5f, 1.5f}, false}, // behind it
        {0, {1.5f, 1.5f}, false},  // to its side
        {90, {7.5f, 1.5f}, true},  // behind it, but within reach of a hand
    };
    for (const auto& c : cases) {
        auto level = LevelOf({
            "###########",
            "#P........#",
            "#.......E.#",
            "###########",
        });
        level.enemies[0].heading = c.heading;
        LevelFixture f(level);
        f.player().Teleport(c.player);
        f.Frames(2);
        EXPECT_EQ(f.enemy().Awake(), c.notices) << c.heading << " " << c.player.x;
    }
}

TEST(Enemy, AShotWakesThoseWithinHearingAlongThePathsButAnAmbushWaitsForItsTrigger) {
    // Three enemies out of sight behind a wall: near, far along the corridor, and one held in an
    // ambush room right beside the player.
    auto level = LevelOf({
        "##################################",
        "#P..............................E#",
        "###.##############################",
        "#.E.............................E#",
        "##################################",
    });
    level.triggers.push_back({"Ambush", {{32, 3}, {32, 3}}, true});
    LevelFixture f(level);
    auto& near = f.enemy(1);
    auto& far = f.enemy(0);
    auto& ambush = f.enemy(2);
    ASSERT_TRUE(ambush.held);
    for (auto* e : f.objects.enemies)
        e->stats.hearing = 20;
    // The far one sits 31 cells away, in the player's corridor but facing away, out of hearing.
    f.player().SetYaw(180);
    Engine::Input::SetKey("space", true);
    f.Frames(2);
    Engine::Input::SetKey("space", false);
    EXPECT_TRUE(near.Awake()) << "a few steps round the wall";
    EXPECT_FALSE(far.Awake());
    EXPECT_FALSE(ambush.Awake());

    // The ambush room's trigger wakes it and it leaves its place.
    const auto waited = ambush.Position();
    f.Frames(120);
    EXPECT_EQ(ambush.Position(), waited);
    f.player().Teleport({32.5f, 3.5f});
    f.Frames(3);
    EXPECT_TRUE(ambush.Awake());
    EXPECT_FALSE(ambush.held);
}

TEST(Enemy, APatrolWalksItsRouteBackAndForthUntilItFindsThePlayer) {
    auto level = LevelOf({
        "############",
        "#P#........#",
        "###E.......#",
        "############",
    });
    level.enemies[0].patrol = {{10, 2}, {10, 1}};
    level.enemies[0].heading = 90;
    LevelFixture f(level);
    float farthest = 0;
    bool cameBack = false;
    for (int i = 0; i < 60 * 20; ++i) {
        f.Frames(1);
        const auto p = f.enemy().Position();
        farthest = std::max(farthest, p.x);
        if (farthest > 10 && p.x < 4) cameBack = true;
    }
    EXPECT_GT(farthest, 10.2f);
    EXPECT_TRUE(cameBack);
    EXPECT_FALSE(f.enemy().Awake()) << "the player stands walled in";
}

// Each kind fights in its own way, set against the player 6 cells away in an open hall.
TEST(Enemy, EachKindFightsInItsOwnWay) {
    struct Case {
        const char* kind;
        float minDistance, maxDistance; // between them after three seconds
        bool sideways;                  // it moved across its line to the player (strafing, weaving)
    };
    const std::vector<Case> cases = {
        {"Grunt", 5.9f, 6.1f, false}, {"Soldier", 5.0f, 7.5f, true}, {"Brute", 0, 1.6f, false},
        {"Hunter", 0, 1.6f, true},    {"Sniper", 8.5f, 30, false},
    };
    for (const auto& c : cases) {
        auto level = LevelOf(
            {
                "##########################",
                "#........................#",
                "#........................#",
                "#........................#",
                "#..........P.....E.......#",
                "#........................#",
                "#........................#",
                "#........................#",
                "##########################",
            },
            c.kind);
        level.enemies[0].heading = 270;
        LevelFixture f(level);
        f.player().SetInvulnerable(true);
        auto& e = f.enemy();
        const auto start = e.Position();
        float sideways = 0;
        for (int i = 0; i < 180; ++i) {
            f.Frames(1);
            sideways = std::max(sideways, std::abs(e.Position().y - start.y));
        }
        const float distance = (e.Position() - f.player().Position()).Length();
        EXPECT_TRUE(e.Awake()) << c.kind;
        EXPECT_GE(distance, c.minDistance) << c.kind;
        EXPECT_LE(distance, c.maxDistance) << c.kind;
        EXPECT_EQ(sideways > 0.5f, c.sideways) << c.kind << " " << sideways;
    }
}

TEST(Enemy, AFallenEnemyCountsTheSecondsOfItsFall) {
    LevelFixture f(LevelOf({"#####", "#P.E#", "#####"}));
    f.Frames(10);
    EXPECT_EQ(f.enemy().SecondsDead(), 0);
    f.enemy().ApplyDamage(1000);
    f.Frames(30);
    EXPECT_NEAR(f.enemy().SecondsDead(), 0.5f, 0.02f);
}
