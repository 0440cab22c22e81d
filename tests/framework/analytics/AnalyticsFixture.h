/*
 * Gives a test a temporary content folder, a world with a Dispatcher and a controllable date, then
 * lets it launch a manager and read back which calls reached a back-end. The usual order is
 * WriteAnalytics, Launch, then static calls or Post, with frames in between where the manager
 * defers its work. Launch can be repeated within one test: manager and recorder are replaced,
 * while what SaveVault holds carries over, which is how later launches of the same player are
 * played.
 */
#pragma once
// An analytics manager over settings and an analytics sub-asset written by the test, with a
// recording back-end on the manager's object and a fixed "today".
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/analytics/AnalyticsManager.h"
#include "framework/analytics/BaseAnalyticsController.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/OrselSettings.h"
#include "framework/core/SaveVault.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace AnalyticsTest {

using namespace Orsel;

// Records every call as a line: the operation and its arguments.
class RecordingController : public BaseAnalyticsController {
public:
    // In order of arrival. Launch creates a new recorder, so a test that needs lines from several
    // launches must copy them out first.
    std::vector<std::string> calls;
    // An empty argument leaves a trailing space, so "TrackScreen " is the line for an empty screen
    // name.
    void TrackScreen(const std::string& s) override { calls.push_back("TrackScreen " + s); }
    void TrackLogin(const std::string& s) override { calls.push_back("TrackLogin " + s); }
    void TrackInvite(std::int32_t a, const std::string& s) override {
        calls.push_back("TrackInvite " + std::to_string(a) + " " + s);
    }
    void TrackShare(const std::string& s) override { calls.push_back("TrackShare " + s); }
    void TrackLevelProgression(std::int32_t l) override {
        calls.push_back("TrackLevelProgression " + std::to_string(l));
    }
    void TrackMovesAdded() override { calls.push_back("TrackMovesAdded"); }
    void TrackObtainedCoins(const std::string& o, std::int32_t c) override {
        calls.push_back("TrackObtainedCoins " + o + " " + std::to_string(c));
    }
    void TrackRate(const std::string& o) override { calls.push_back("TrackRate " + o); }
    void TrackShowRatePopup(const std::string& o) override { calls.push_back("TrackShowRatePopup " + o); }
    void TrackInterstitial(std::int32_t n) override {
        calls.push_back("TrackInterstitial " + std::to_string(n));
    }
    void TrackRewardedVideo(std::int32_t n) override {
        calls.push_back("TrackRewardedVideo " + std::to_string(n));
    }
    void TrackEvent(const std::string& name, EventParams params) override {
        std::string line = "TrackEvent " + name;
        // Null parameters leave the name alone; otherwise each pair is appended, as in "
        // bundle=com.other". The pointer form of any_cast returns null on another type, so a value
        // that is not a std::string prints as "?" and does not throw.
        if (params)
            for (const auto& [k, v] : *params)
                line += " " + k + "=" +
                        (std::any_cast<std::string>(&v) ? std::any_cast<std::string>(v) : std::string("?"));
        calls.push_back(line);
    }
};

// 2026-03-10 12:00 local time, plus whole days.
inline std::chrono::system_clock::time_point Day(int offset) {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 2;
    // May run past the end of the month, since mktime normalises it: offset 30 gives March 40,
    // which is April 9.
    tm.tm_mday = 10 + offset;
    tm.tm_hour = 12;
    // Lets mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class AnalyticsFixture : public ::testing::Test {
protected:
    AnalyticsFixture() {
        // Dropped before the root changes, so that assets loaded under another root are not
        // reused. The content folder and world are members and exist by the time this body runs.
        Engine::Resources::Unload();
        Engine::Resources::SetContentRoot(content.Path());
        std::filesystem::copy_file(TestSupport::ContentDir() + "/Application.json",
                                   content.File("Application.json"));
        root = &world().CreateObject("Bootstrap");
        root->AddComponent<Dispatcher>();
        settings.LoadAnalyticsModule = true;
        settings.analyticsProviders = {AnalyticsProviders::Firebase};
        settings.analyticsSettings.path = "Analytics";
        // Reads today when the clock is asked, not now, so a test can move the date between
        // launches.
        AnalyticsManager::SetClock([this] { return Day(today); });
    }
    // The clock is static and its lambda holds this fixture, so it must be cleared before the
    // fixture goes away.
    ~AnalyticsFixture() override { AnalyticsManager::SetClock(nullptr); }

    Engine::World& world() { return fx.world(); }

    // Writes the analytics sub-asset; fields not given keep the asset's defaults.
    void WriteAnalytics(nlohmann::json fields) {
        // An empty {} arrives as a JSON null, which operator[] turns into an object. The type is
        // set here and overrides one passed in.
        fields["type"] = AnalyticsSettings::TypeName;
        // The temporary stream closes at the end of the statement, so the file is complete before
        // Unload makes the next load read it.
        std::ofstream(content.File("Analytics.json")) << fields.dump();
        Engine::Resources::Unload();
    }

    // A new manager ("a launch") with a recorder on its object.
    AnalyticsManager& Launch() {
        // The old manager goes first, or the new one would be a duplicate, which does not observe
        // messages. References to the old manager and recorder are invalid afterwards.
        if (manager) world().DestroyImmediate(&manager->gameObject());
        auto& object = world().CreateObject("Analytics", root);
        manager = &object.AddComponent<AnalyticsManager>();
        // Must be set before the first frame below, in which the manager starts and needs its
        // settings.
        manager->settings = &settings;
        recorder = &object.AddComponent<RecordingController>();
        fx.Frames(1);
        return *manager;
    }

    // The sender is null. Handlers that do not defer have run when this returns; the ad counters
    // need a frame as well.
    void Post(const char* id, std::shared_ptr<MessageData> data = nullptr) {
        MessageManager::main().PostNotification(id, nullptr, std::move(data));
    }

    TestSupport::TempDir content;
    TestSupport::WorldFixture fx;
    OrselSettings settings;
    Engine::GameObject* root = nullptr;
    AnalyticsManager* manager = nullptr;
    RecordingController* recorder = nullptr;
    int today = 0;
};

// Data({}) is a payload without entries, which differs from the null that Post sends by default: a
// level message with the first counts as level 0, with the second it is ignored.
inline std::shared_ptr<MessageData>
Data(std::initializer_list<std::pair<const std::string, std::any>> values) {
    return std::make_shared<MessageData>(values);
}

} // namespace AnalyticsTest
