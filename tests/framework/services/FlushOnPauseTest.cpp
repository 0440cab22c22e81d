// Every manager that keeps part of the save file writes it when the game is paused, resumed or
// quit, the moments after which a phone may end the process without a word.
#include "framework/ads/AdvertisementManager.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/OrselSettings.h"
#include "framework/core/SaveVault.h"
#include "framework/services/RateManager.h"
#include "tests/support/TestSupport.h"

#include "engine/core/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

namespace {

using Orsel::SaveVault;

template <class Manager> class FlushOnPause : public ::testing::Test {
protected:
    FlushOnPause() {
        auto& root = fx.world().CreateObject("Bootstrap");
        root.AddComponent<Orsel::Dispatcher>();
        fx.world().CreateObject("Manager", &root).AddComponent<Manager>().settings = &settings;
        fx.Frames(1);
    }
    TestSupport::WorldFixture fx;
    Orsel::OrselSettings settings;
};

using Managers = ::testing::Types<Orsel::AdvertisementManager, Orsel::AnalyticsManager, Orsel::RateManager>;
TYPED_TEST_SUITE(FlushOnPause, Managers);

TYPED_TEST(FlushOnPause, PauseResumeAndQuitWriteTheSaveFile) {
    auto& world = this->fx.world();
    const std::vector<std::pair<const char*, std::function<void()>>> moments = {
        {"pause", [&] { world.SendPause(true); }},
        {"resume", [&] { world.SendPause(false); }},
        {"quit", [&] { world.SendQuit(); }},
    };
    int probe = 0;
    for (const auto& [name, send] : moments) {
        std::filesystem::remove(SaveVault::fileName());
        std::filesystem::remove(SaveVault::secureFileName());
        SaveVault::SetInt("probe", ++probe); // a change, or there would be nothing to write
        send();
        EXPECT_TRUE(Engine::FileExists(SaveVault::fileName()) ||
                    Engine::FileExists(SaveVault::secureFileName()))
            << name;
    }
}

} // namespace
