// Each kind's enemies sound like themselves: their attack and their fall, quieter from afar.
#include "game/audio/EnemyVoice.h"

#include "engine/core/Resources.h"
#include "game/audio/SoundController.h"
#include "game/scenes/LevelScenes.h"
#include "tests/game/MenuFixture.h"
#include "toolkit/Enemy.h"
#include "toolkit/LevelData.h"
#include "toolkit/PlayerCharacter.h"

namespace {
// Stands in for the audio output and notes each one-shot sound with its volume, in order. Sounds
// started in the ordinary way are left out, so background music does not upset the counts.
class RecordingMixer : public Engine::AudioMixer {
public:
    void Started(Engine::AudioSource&, Engine::AudioClip& clip, float volume, bool oneShot) override {
        if (oneShot) played.push_back({&clip, volume});
    }
    void Stopped(Engine::AudioSource&) override {}
    void Paused(Engine::AudioSource&, bool) override {}
    struct Play {
        Engine::AudioClip* clip;
        float volume;
    };
    std::vector<Play> played;
};

class EnemyVoiceTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Installed before the menu loads, so it is in place for every sound from then on.
        Engine::AudioSource::SetMixer(&mixer);
        LoadMenu();
    }
    // The static pointer must be cleared before the fixture, and the mixer in it, is destroyed.
    void TearDown() override { Engine::AudioSource::SetMixer(nullptr); }
    RecordingMixer mixer;
};

// A corridor 30 cells long with walls along rows 0 and 2. The player stands at x = 1 and the
// enemies at 3 and 27, which makes the distances 2 and 26.
Toolkit::LevelData Hall() {
    Toolkit::LevelData level;
    level.name = "hall";
    level.number = 3;
    level.map = Toolkit::GridMap(30, 3, 1);
    for (int x = 0; x < 30; ++x) {
        level.map.SetCell(x, 0, Toolkit::CellKind::Wall, 1);
        level.map.SetCell(x, 2, Toolkit::CellKind::Wall, 1);
    }
    level.playerStart = {1, 1};
    level.enemies.push_back({{3, 1}, "Brute", 1, 270});
    level.enemies.push_back({{27, 1}, "Sniper", 1, 270});
    return level;
}
} // namespace

TEST_F(EnemyVoiceTest, AnEnemyPlaysItsKindsAttackAndFallQuieterFromAfar) {
    fx.world().RegisterScene(4, "Level3", [](Engine::World& w) { BuildLevelScene(w, Hall()); });
    Engine::KeyValueStore::SetInt("shownMsg4", 1);
    fx.world().LoadScene(4);
    fx.Frames(1);
    auto enemies = fx.world().FindObjectsOfType<Toolkit::Enemy>();
    ASSERT_EQ(enemies.size(), 2u);
    auto* player = fx.world().FindObjectOfType<Toolkit::PlayerCharacter>();
    player->SetInvulnerable(true);
    // Drops what was played while the level loaded, so the indices below count only the three
    // sounds caused here. No frame runs in between to add others.
    mixer.played.clear();
    enemies[0]->attacked.Invoke(*enemies[0], true);
    enemies[1]->attacked.Invoke(*enemies[1], false);
    // Far more damage than an enemy can take; the fall must sound within this call.
    enemies[0]->ApplyDamage(1e6f);
    ASSERT_EQ(mixer.played.size(), 3u);
    const auto* brute = Engine::Resources::Load<Engine::AudioClip>("Sounds/EnemyBruteAttack");
    const auto* sniper = Engine::Resources::Load<Engine::AudioClip>("Sounds/EnemySniperAttack");
    ASSERT_NE(brute, nullptr);
    // Clips are compared by address, which relies on loading the same path twice giving the same
    // object.
    EXPECT_EQ(mixer.played[0].clip, brute);
    EXPECT_EQ(mixer.played[1].clip, sniper);
    EXPECT_NE(brute, sniper);
    EXPECT_EQ(mixer.played[2].clip, Engine::Resources::Load<Engine::AudioClip>("Sounds/EnemyBruteDeath"));
    // Compares the two volumes with each other instead of with fixed numbers.
    EXPECT_GT(mixer.played[0].volume, 2 * mixer.played[1].volume) << "2 units away against 26";
}
