/*
 * Checks how a settings object is read from JSON: absent fields keep their defaults, enumerators
 * are accepted by name or number, and an unusable value costs a warning instead of the whole
 * asset. The tests hand inline JSON to FromJson, and the asset name given with it appears in the
 * warnings. The last test goes through Resources with the shipped content instead, and has to set
 * the content root before loading.
 */
#include "framework/core/OrselSettings.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Orsel;

TEST(OrselSettings, NewAssetHasTheDocumentedDefaults) {
    // An empty object supplies no field, so the values below are the defaults of the class itself.
    auto s = OrselSettings::FromJson(nlohmann::json::object(), "New");
    EXPECT_TRUE(s->enableInterstitial);
    EXPECT_TRUE(s->enableRewardedVideo);
    EXPECT_TRUE(s->enableBanner);
    EXPECT_EQ(s->bannerPosition, BannerPosition::bottom);
    EXPECT_TRUE(s->advertisementProviders.empty());
    EXPECT_TRUE(s->analyticsProviders.empty());
    EXPECT_EQ(s->animationTime, 3);
    EXPECT_EQ(s->localizationLanguage, "base");
    EXPECT_TRUE(s->encryptedSaveVault);
    EXPECT_EQ(s->sceneToLoad, "");
    EXPECT_FALSE(s->LoadAnalyticsModule);
    EXPECT_FALSE(s->LoadRateManager);
    EXPECT_EQ(s->fromLevel, 0);
    EXPECT_EQ(s->videoRewardAmount, 0);
}

TEST(OrselSettings, ProvidersByNameOrValueAndOrderIsFirstOccurrence) {
    auto s = OrselSettings::FromJson(
        {{"advertisementProviders", {"Ironsource", 0, "Ironsource"}}, {"analyticsProviders", {"Firebase"}}},
        "X");
    // Duplicates stay in the list, and the number 0 is read as LabCave. OrderOf gives the first
    // index, so Ironsource is 0 and not 2; a provider that is not listed gives -1.
    ASSERT_EQ(s->advertisementProviders.size(), 3u);
    EXPECT_EQ(s->OrderOf(AdvertisementProviders::Ironsource), 0);
    EXPECT_EQ(s->OrderOf(AdvertisementProviders::LabCave), 1);
    EXPECT_EQ(s->OrderOf(AdvertisementProviders::EngineAds), -1);
    EXPECT_EQ(s->OrderOf(AnalyticsProviders::Facebook), -1);
    EXPECT_EQ(s->OrderOf(AnalyticsProviders::Firebase), 0);
}

TEST(OrselSettings, UnusableValuesKeepDefaultsWithAWarning) {
    Engine::ScopedLogCapture log;
    auto s = OrselSettings::FromJson({{"animationTime", "soon"},
                                      {"bannerPosition", "middle"},
                                      {"advertisementProviders", {"Nope", "LabCave"}}},
                                     "Bad");
    EXPECT_EQ(s->animationTime, 3);
    EXPECT_EQ(s->bannerPosition, BannerPosition::bottom);
    // A bad list entry is dropped by itself: "Nope" goes, and LabCave moves up to index 0.
    // Together with the two bad fields that makes three warnings.
    ASSERT_EQ(s->advertisementProviders.size(), 1u);
    EXPECT_EQ(s->advertisementProviders[0], AdvertisementProviders::LabCave);
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 3u);
}

TEST(OrselSettings, NumbersThatAnIntegerFieldCannotHoldKeepTheDefault) {
    // 2147483648 would wrap to a negative time (the logo skipped), -2147483649 to a huge one (the
    // menu never loads), and 1e308 has no integer value at all.
    for (const char* value : {"2147483648", "-2147483649", "1e308", "2.5", "true"}) {
        // A new capture for each value, so the count of three covers only the three fields read in
        // this round.
        Engine::ScopedLogCapture log;
        // The value is pasted into JSON text so that the parser picks its type, as with a real
        // asset. 2.5 must not be rounded, nor true taken as 1.
        auto s = OrselSettings::FromJson(nlohmann::json::parse(std::string(R"({"animationTime": )") + value +
                                                               R"(, "fromLevel": )" + value +
                                                               R"(, "bannerPosition": )" + value + "}"),
                                         "Big");
        EXPECT_EQ(s->animationTime, 3) << value;
        EXPECT_EQ(s->fromLevel, 0) << value;
        EXPECT_EQ(s->bannerPosition, BannerPosition::bottom) << value;
        EXPECT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 3u) << value;
    }
    // An enumerator by a number that only wraps into range is no enumerator.
    Engine::ScopedLogCapture log;
    // 4294967296 is 2 to the power 32; cut to 32 bits it would become 0, which is LabCave. It has
    // to be dropped, leaving only 2, Ironsource.
    auto s =
        OrselSettings::FromJson(nlohmann::json::parse(R"({"advertisementProviders": [4294967296, 2]})"), "E");
    EXPECT_EQ(s->advertisementProviders,
              std::vector<AdvertisementProviders>{AdvertisementProviders::Ironsource});
}

TEST(OrselSettings, AnUnusableFontEntryIsLeftOutAndTheRestOfTheAssetLoads) {
    Engine::ScopedLogCapture log;
    const auto json = nlohmann::json::parse(R"({
        "localizedFonts": [{"language": "ru", "font": "Fonts/Cyrillic"}, {"language": 5}, "arial"],
        "sceneToLoad": "Menu"})");
    auto s = OrselSettings::FromJson(json, "Fonts");
    // Of the three entries only the first is usable: the second has a number as its language and
    // the third is a string instead of an object. Each of those two gives the same warning, hence
    // the two equal lines expected below.
    ASSERT_EQ(s->localizedFonts.size(), 1u);
    EXPECT_EQ(s->localizedFonts[0].language, "ru");
    EXPECT_EQ(s->localizedFonts[0].font, "Fonts/Cyrillic");
    EXPECT_EQ(s->sceneToLoad, "Menu");
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning),
              std::vector<std::string>(2,
                                       "OrselSettings Fonts: field 'localizedFonts' has an unusable value; "
                                       "the default is kept"));
}

TEST(OrselSettings, ShippedAssetLoadsAndStartsTheMenu) {
    Engine::Resources::SetContentRoot(SHOOTER_CONTENT_DIR);
    auto* s = Engine::Resources::Load<OrselSettings>("KRTSettings");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->sceneToLoad, "Menu");
    // The asset stores only paths, and Get() resolves them. A non-null result shows that the
    // shipped content really holds the picture and the sound.
    EXPECT_NE(s->logoCorporationSprite.Get(), nullptr);
    EXPECT_NE(s->logoSoundClip.Get(), nullptr);
}
