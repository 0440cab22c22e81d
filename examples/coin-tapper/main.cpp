// Coin Tapper: a tiny game that uses the Orsel framework through its installed CMake package.
// Each run the player taps for coins, may watch a rewarded video for more, is asked to rate the
// game, and the coins are kept in the save file for the next run. It shows the framework's parts
// a game starts with: the message bus, the save file, analytics, an ad request through the ad
// network's stand-in, the rate prompt and localisation.
//
//   coin-tapper DATA_FOLDER [LANGUAGE]
#include "engine/core/Application.h"
#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/core/MessageSubscription.h"
#include "framework/core/OrselSettings.h"
#include "framework/core/SaveVault.h"
#include "framework/services/LocalizationManager.h"
#include "framework/services/RateManager.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* CoinsKey = "CoinTapper.coins";
// The game's own message: the part before the point names who acts on it.
constexpr const char* CoinsChangedMessage = "CoinTapper.CoinsChanged";
constexpr float Frame = 1.0f / 60.0f;

// The rate prompt shows a template by name; a console game's dialog is one "RATE" button.
void RegisterRateDialog() {
    Engine::World::RegisterTemplate(
        "RateDialog", [](Engine::World& world, Engine::GameObject* parent) -> Engine::GameObject& {
            auto& dialog = world.CreateObject("RateDialog", parent);
            auto& rate = world.CreateObject("Rate", &dialog);
            rate.tag = Orsel::RateManager::RateButtonTag;
            rate.AddComponent<Engine::Button>();
            return dialog;
        });
}

// Runs frames until `done` says so, or `seconds` of game time have passed.
template <class Done> bool RunUntil(Engine::World& world, float seconds, Done done) {
    for (float t = 0; t < seconds; t += Frame) {
        if (done()) return true;
        world.Step(Frame);
    }
    return done();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: coin-tapper DATA_FOLDER [LANGUAGE]\n");
        return 2;
    }
    Engine::EngineContext engine;
    Engine::Log::AddSink(std::make_shared<Engine::ConsoleSink>(Engine::LogLevel::Warning));
    Engine::Resources::SetContentRoot(COIN_TAPPER_CONTENT);
    Engine::Application::LoadSettings();
    Engine::Application::SetPersistentDataPath(argv[1]);
    if (argc > 2) Engine::KeyValueStore::SetString(Orsel::LocalizationManager::LanguageKey, argv[2]);

    // The settings asset configures every manager; the managers find it through their field.
    auto* settings = Engine::Resources::Load<Orsel::OrselSettings>("KRTSettings");
    if (!settings) return 1;
    Orsel::SaveVault::EnableEncryption(settings->encryptedSaveVault);
    RegisterRateDialog();

    // The managers live on one object; each registers itself as its class's single instance.
    Engine::World world;
    auto& services = world.CreateObject("Services");
    services.AddComponent<Orsel::Dispatcher>();
    world.CreateObject("Advertising", &services).AddComponent<Orsel::AdvertisementManager>().settings =
        settings;
    world.CreateObject("Analytics", &services).AddComponent<Orsel::AnalyticsManager>().settings = settings;
    world.CreateObject("Rate", &services).AddComponent<Orsel::RateManager>().settings = settings;
    world.CreateObject("Texts", &services).AddComponent<Orsel::LocalizationManager>().settings = settings;
    RunUntil(world, 1.0f, [] { return Orsel::LocalizationManager::instance()->IsReady(); });
    std::printf("%s\n", Orsel::LocalizationManager::GetLocalizedValue("WELCOME").c_str());

    // The bus: whoever shows the coins listens; the game only says that they changed.
    int coins = Orsel::SaveVault::GetInt(CoinsKey, 0);
    Orsel::MessageSubscription shown(
        CoinsChangedMessage, Orsel::MessageObserver([&](Orsel::Message&) {
            std::printf("%s: %d\n", Orsel::LocalizationManager::GetLocalizedValue("COINS").c_str(), coins);
        }));
    auto earn = [&](int amount, const char* origin) {
        coins += amount;
        Orsel::SaveVault::SetInt(CoinsKey, coins);
        Orsel::AnalyticsManager::TrackObtainedCoins(origin, amount);
        Orsel::MessageManager::main().PostNotification(CoinsChangedMessage, nullptr, nullptr);
    };
    for (int tap = 0; tap < 3; ++tap)
        earn(10, "tap");

    // A rewarded video through the mediation stand-in, once the network has one loaded.
    bool rewarded = false;
    RunUntil(world, 5.0f, [] { return Orsel::AdvertisementManager::IsRewardedVideoReady(); });
    const bool asked = Orsel::AdvertisementManager::ShowRewardedVideo(Orsel::RewardedAdCallback(
        Orsel::RewardedAdCallback::Entry([&](Orsel::AdResult result, const std::string&, double) {
            if (result == Orsel::AdResult::Finished || result == Orsel::AdResult::Rewarded) rewarded = true;
        })));
    if (asked && RunUntil(world, 10.0f, [&] { return rewarded; })) earn(settings->videoRewardAmount, "video");
    std::printf("rewarded video: %s\n", rewarded ? "watched" : "not available");

    // The rate prompt, due at once in this game until the player has rated; the player taps rate.
    bool shownPrompt = Orsel::RateManager::TryToShowRate({});
    if (shownPrompt) {
        std::vector<Engine::Button*> buttons;
        Orsel::RateManager::Instance()->dialog()->GetComponentsInChildren<Engine::Button>(buttons, false);
        for (auto* button : buttons)
            button->onClick.Invoke();
    }
    std::printf("rate prompt: %s\n", shownPrompt ? "shown and rated" : "not shown (rated already)");

    // Quitting makes the managers save; the save file keeps the coins for the next run.
    world.SendQuit();
    world.Step(Frame);
    return Orsel::SaveVault::Flush() ? 0 : 1;
}
