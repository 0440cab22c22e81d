#include "engine/core/Application.h"
#include "sdk/SdkRandom.h"
#include "sdk/ads/AdMediationConfig.h"
#include "sdk/attribution/AttributionStandIn.h"
#include "sdk/crosspromo/CrossPromo.h"
#include "sdk/crosspromo/CrossPromoConfig.h"
#include "sdk/crosspromo/CrossPromoPopup.h"
#include "sdk/social/SocialSdk.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace {

// Reads the event file back as one JSON value per line. A file that cannot be opened gives an
// empty list, while a torn line makes parse throw, so calling this also proves that the lines are
// whole.
std::vector<nlohmann::json> Events() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(Sdk::SocialSdk::EventsFilePath());
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

TEST(SocialSdk, AppendsOneJsonObjectPerEvent) {
    TestSupport::WorldFixture fx;
    Sdk::SocialSdk::Reset();
    int completed = 0;
    Sdk::SocialSdk::Init([&] { ++completed; }, nullptr);
    // No frame is stepped between Init and this check, so the completion callback has to run
    // inside Init itself.
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Sdk::SocialSdk::IsInitialized());
    Sdk::SocialSdk::ActivateApp();
    Sdk::SocialSdk::Parameters params{
        {"text", std::string("a b")}, {"int", 3}, {"flag", true}, {"real", 1.5}};
    // This event carries both optional parts and the next one neither. The whole-object
    // comparisons below also fail on a surplus key, so an absent value or a null parameter pointer
    // must leave its key out instead of writing null.
    Sdk::SocialSdk::LogAppEvent("Rated", 1.0f, &params);
    Sdk::SocialSdk::LogAppEvent("Plain", std::nullopt, nullptr);
    const auto events = Events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (nlohmann::json{{"event", "fb_mobile_activate_app"}}));
    EXPECT_EQ(events[1],
              (nlohmann::json{{"event", "Rated"},
                              {"valueToSum", 1.0},
                              {"parameters", {{"text", "a b"}, {"int", 3}, {"flag", true}, {"real", 1.5}}}}));
    EXPECT_EQ(events[2], (nlohmann::json{{"event", "Plain"}}));
}

TEST(SocialSdk, UnwritableFolderWarnsOnce) {
    TestSupport::WorldFixture fx;
    // The path goes through a folder this case never creates, so both events meet the same
    // failure, and the second must not add another warning.
    Engine::Application::SetPersistentDataPath(fx.data.File("missing/deeper"));
    Sdk::SocialSdk::LogAppEvent("A", 1.0f, nullptr);
    Sdk::SocialSdk::LogAppEvent("B", 1.0f, nullptr);
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Warning).size(), 1u);
}

TEST(SocialSdk, AFullDiskLeavesOnlyWholeLinesAndWarns) {
    TestSupport::WorldFixture fx;
    Sdk::SocialSdk::LogAppEvent("Before", std::nullopt, nullptr);
    const auto size = std::filesystem::file_size(Sdk::SocialSdk::EventsFilePath());
    // A file size limit a little above the current size stands in for a disk that fills up in
    // the middle of the next line.
    std::signal(SIGXFSZ, SIG_IGN);
    // The old limit is kept because it applies to every file the process writes and has to be put
    // back after the one event.
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    // Ten bytes of room are fewer than the 24 characters in the next event's name, so its write
    // can begin but not finish. Only the soft limit is lowered; keeping rlim_max lets the process
    // raise it again without extra rights.
    const rlimit full{static_cast<rlim_t>(size + 10), limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    Sdk::SocialSdk::LogAppEvent("Cut off by the full disk", std::nullopt, nullptr);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const auto warnings = fx.log->Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "SocialSdk: cannot write " + Sdk::SocialSdk::EventsFilePath() +
                               " (write: " + std::strerror(EFBIG) + ")");
    // Space is back: the next event lands and every line still parses.
    Sdk::SocialSdk::LogAppEvent("After", std::nullopt, nullptr);
    const auto events = Events();
    // The event that did not fit is lost as a whole. Had its first bytes stayed in the file,
    // "After" would have been joined to them and Events() would have thrown.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event"], "Before");
    EXPECT_EQ(events[1]["event"], "After");
}

TEST(SocialSdk, TextThatIsNotUtf8IsWrittenNotThrown) {
    TestSupport::WorldFixture fx;
    // A lone 0xE9 byte starts a UTF-8 sequence that never continues, and nlohmann's dump throws on
    // such text by default. The expected result has U+FFFD in place of the bad byte.
    const Sdk::SocialSdk::Parameters params{{"name", std::string("caf\xe9")}};
    EXPECT_NO_THROW(Sdk::SocialSdk::LogAppEvent("Odd\xff", std::nullopt, &params));
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["parameters"]["name"], "caf\ufffd");
}

class CrossPromoTest : public ::testing::Test {
protected:
    // The body runs after fx is built, so the content root is already set when Load looks for the
    // resource. Reset comes first so that an open pop-up or a request count from earlier does not
    // change the answers.
    CrossPromoTest() {
        Sdk::CrossPromo::Reset();
        config = Engine::Resources::Load<Sdk::CrossPromoConfig>(Sdk::CrossPromoConfig::kResource);
    }
    TestSupport::WorldFixture fx;
    Sdk::CrossPromoConfig* config = nullptr;
};

TEST_F(CrossPromoTest, ShippedRuleSaysNo) {
    EXPECT_EQ(config->rule, Sdk::CrossPromoConfig::Rule::Never);
    // A refused request must not call its callback either, hence the FAIL() inside it.
    EXPECT_FALSE(Sdk::CrossPromo::ShowPopup([](bool, const std::string&) { FAIL(); }));
}

TEST_F(CrossPromoTest, ShownPopupClosesOnceByItself) {
    config->rule = Sdk::CrossPromoConfig::Rule::Always;
    // With a one-second pop-up, the steps below stop at about 0.9, 1.1 and 3.1 seconds: before the
    // close, just after it, and long enough after to catch a second callback.
    config->popupSeconds = 1.0f;
    int closed = 0;
    EXPECT_TRUE(Sdk::CrossPromo::ShowPopup([&](bool downloaded, const std::string& bundle) {
        EXPECT_FALSE(downloaded);
        EXPECT_EQ(bundle, config->bundle);
        ++closed;
    }));
    EXPECT_FALSE(Sdk::CrossPromo::ShowPopup(nullptr)); // one at a time
    EXPECT_TRUE(Sdk::CrossPromoPopup::IsOpen());
    fx.Seconds(0.9f);
    EXPECT_EQ(closed, 0);
    fx.Seconds(0.2f);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(Sdk::CrossPromoPopup::IsOpen()) << "the pop-up's canvas outlived the pop-up";
    fx.Seconds(2.0f);
    EXPECT_EQ(closed, 1);
}

TEST_F(CrossPromoTest, EveryNthRequestAndPlayerClose) {
    config->rule = Sdk::CrossPromoConfig::Rule::Every;
    // Requests one and two are refused and the third is shown. This counts from the Reset in the
    // fixture's constructor.
    config->every = 3;
    std::vector<bool> answers;
    bool downloaded = false;
    for (int i = 0; i < 3; ++i)
        answers.push_back(Sdk::CrossPromo::ShowPopup([&](bool d, const std::string&) { downloaded = d; }));
    EXPECT_EQ(answers, (std::vector<bool>{false, false, true}));
    Sdk::CrossPromo::ClosePopup(true);
    // The result is checked only after a frame, so the case does not require ClosePopup to call
    // back at once.
    fx.Frames(1);
    EXPECT_TRUE(downloaded);
    EXPECT_FALSE(Sdk::CrossPromo::IsPopupShowing());
}

TEST(CrossPromoConfig, UnknownRuleFallsBackToNever) {
    TestSupport::WorldFixture fx;
    auto config =
        Sdk::CrossPromoConfig::FromJson(nlohmann::json::parse(R"({"rule": "sometimes", "every": 0})"), "p");
    EXPECT_EQ(config->rule, Sdk::CrossPromoConfig::Rule::Never);
    // An "every" of 0 is raised to 1, the smallest interval that makes sense for a rule that
    // counts requests.
    EXPECT_EQ(config->every, 1);
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Warning,
                                 "CrossPromo: unknown rule 'sometimes' in p, using never"));
}

TEST(SdkConfigs, NumbersAFieldCannotHoldKeepTheDefault) {
    TestSupport::WorldFixture fx;
    auto promo = Sdk::CrossPromoConfig::FromJson(
        nlohmann::json::parse(R"({"every": 1e300, "popupSeconds": 1e300})"), "p");
    // 1e300 fits neither an int nor a float, and 1e39 below is past the float maximum of about
    // 3.4e38. Converting them unchecked would be undefined, so the defaults have to survive.
    EXPECT_EQ(promo->every, 3);
    EXPECT_EQ(promo->popupSeconds, 3.0f);
    auto ads = Sdk::AdMediationConfig::FromJson(
        nlohmann::json::parse(
            R"({"interstitial": {"loadDelaySeconds": 1e39}, "banner": 5, "bannerWidth": true})"),
        "a");
    EXPECT_EQ(ads->interstitial.loadDelaySeconds, 2.0f);
    EXPECT_EQ(ads->bannerWidth, 320.0f);
    // One warning for each bad value: every, popupSeconds, loadDelaySeconds, the number given as
    // banner and the boolean given as bannerWidth.
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Warning).size(), 5u);
}

TEST(AttributionStandIn, LogsOneLineWhenStarted) {
    TestSupport::WorldFixture fx;
    auto& stand = fx.world().CreateObject("AttributionConfig").AddComponent<Sdk::AttributionStandIn>();
    // The id is set after the component is added, so the line can hold it only if it is logged on
    // a later frame. Three frames show that it is not repeated on each one.
    stand.appId = "app.id";
    fx.Frames(3);
    const auto lines = fx.log->Texts(Engine::LogLevel::Info);
    EXPECT_EQ(
        std::count(lines.begin(), lines.end(), std::string(Sdk::AttributionStandIn::kStartedLine) + "app.id"),
        1);
}

TEST(SdkRandom, SeedRepeatsAndIndexStaysInRange) {
    Sdk::SetRandomSeed(7);
    const double a = Sdk::RandomUnit();
    Sdk::SetRandomSeed(7);
    EXPECT_EQ(Sdk::RandomUnit(), a);
    // An empty range gives 0 instead of dividing by zero; otherwise the index lies in 0 to count -
    // 1, here 0 to 2.
    EXPECT_EQ(Sdk::RandomIndex(0), 0);
    for (int i = 0; i < 50; ++i) {
        const int k = Sdk::RandomIndex(3);
        EXPECT_GE(k, 0);
        EXPECT_LT(k, 3);
    }
}

} // namespace
