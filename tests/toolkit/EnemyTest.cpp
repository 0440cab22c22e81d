#include "tests/toolkit/LevelFixture.h"

#include <gtest/gtest.h>

using ToolkitTest::LevelFixture;
using ToolkitTest::LevelOf;
using State = Toolkit::Enemy::State;

TEST(Enemy, StaysIdleUntilItSeesThePlayerThenChasesAroundWalls) {
    // The Hunter fights hand to hand, so it has to come all the way round the wall.
    LevelFixture f(LevelOf(
        {
            "#########",
            "#P......#",
            "#######.#",
            "#E......#",
            "#########",
        },
        "Hunter"));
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
    LevelFixture f(LevelOf(
        {
            "#######",
            "#P...E#",
            "#######",
        },
        "Soldier"));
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
