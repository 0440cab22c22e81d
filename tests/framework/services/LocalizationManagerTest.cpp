/*
 * Covers the path from a JSON table to the text and font a label shows: parsing, choosing a
 * language, serving lookups, and loading at start, from a folder or over HTTP. Tests write a table
 * into their own content folder, load it through one lazily created manager, and then ask the
 * static lookups, which answer for that manager. A load either makes the manager ready or leaves
 * it serving empty strings, so readiness, entry count and log are checked together. The last two
 * tests call the parser directly, for its error texts and its treatment of repeated members.
 */
#include "framework/services/LocalizationManager.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "engine/ui/Text.h"
#include "framework/services/LocalizationData.h"
#include "framework/services/LocalizedText.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

using Orsel::LocalizationManager;

namespace {

// One key with a base text and a single translation, so the text returned tells which language was
// chosen: "Jugar" for a Spanish match, "Play" for the base.
constexpr const char* kPlayTable = R"({"base_language": "English", "items": [
  {"key": "PLAY", "base_value": "Play", "localized_values": [{"language": "Spanish", "value": "Jugar"}]}]})";

// A content folder of its own, so that each test writes the table it needs.
class LocalizationTest : public ::testing::Test {
protected:
    // The content root is static state, so each test points it at its own folder. StreamingAssets
    // is created here because the tables are written into it.
    void SetUp() override {
        Engine::Resources::SetContentRoot(content.Path());
        std::filesystem::create_directories(content.File("StreamingAssets"));
    }
    void WriteTable(const std::string& name, const std::string& text) {
        ASSERT_TRUE(Engine::WriteFileAtomically(content.File("StreamingAssets/" + name + ".json"), text));
    }
    // Created on first use, so a test can write tables and fill the settings beforehand. The
    // settings are attached before the step because the manager reads them when it starts; later
    // calls return the same manager without stepping.
    LocalizationManager& Manager() {
        if (!manager) {
            manager = &fx.world().CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
            manager->settings = &settings;
            fx.world().Step(0);
        }
        return *manager;
    }
    // Frames, a millisecond of real time apart, until `done` holds (at most five seconds).
    void FramesUntil(const std::function<bool()>& done) {
        for (int frame = 0; frame < 5000 && !done(); ++frame) {
            fx.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // A manager started with the module switched on, the table "Strings" and `language` set.
    void LoadingAtStart(const std::string& language) {
        WriteTable("Strings", kPlayTable);
        settings.LoadLocalizationManager = true;
        settings.localizationFile = "Strings";
        settings.localizationLanguage = language;
        // Has to come last, and works only if no manager exists yet: the load at start uses the
        // settings found at that moment.
        Manager();
    }
    // Rewrites the same Table.json and loads it again into the same manager, so consecutive calls
    // also test that one load replaces the other. With a folder as content root the load is
    // finished when this returns; no frames are needed.
    LocalizationManager& Loaded(const std::string& text, const std::string& language) {
        WriteTable("Table", text);
        Manager().LoadLocalizedText("Table", language);
        return *manager;
    }

    // Declared first and so destroyed last: the folder outlasts the world that reads from it.
    TestSupport::TempDir content;
    TestSupport::WorldFixture fx;
    Orsel::OrselSettings settings;
    LocalizationManager* manager = nullptr;
};

TEST_F(LocalizationTest, BeforeAnyLoadEveryLookupIsEmpty) {
    // No manager exists at this point, and the static lookups still have to answer.
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("PLAY"), "");
    EXPECT_EQ(LocalizationManager::GetLocalizedFont(), "");
    Manager();
    EXPECT_FALSE(manager->IsReady());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("PLAY"), "");
    // The fallback is returned where the plain lookup gives an empty string.
    EXPECT_EQ(LocalizationManager::GetLocalizedValueOr("PLAY", "PLAY"), "PLAY");
}

TEST_F(LocalizationTest, TakesTheRequestedLanguageOrTheBaseValue) {
    struct Case {
        const char* language;
        const char* key;
        const char* expected;
    };
    // Languages and keys are matched by exact case. "spanish" finds no translation and falls back
    // to the base text, while "play" finds no entry at all and gives a visible placeholder naming
    // the key.
    for (const Case& c :
         {Case{"Spanish", "PLAY", "Jugar"}, Case{"French", "PLAY", "Play"}, Case{"spanish", "PLAY", "Play"},
          Case{"Spanish", "play", "Localized text not found [play]"}}) {
        Loaded(kPlayTable, c.language);
        EXPECT_TRUE(manager->IsReady());
        EXPECT_EQ(LocalizationManager::GetLocalizedValue(c.key), c.expected) << c.language << " " << c.key;
    }
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Info, "Data loaded, dictionary contains: 1 entries"));
}

TEST_F(LocalizationTest, ALanguageTheTableDoesNotHaveShowsTheBaseTextsWithAWarning) {
    struct Case {
        const char* language;
        bool warned;
    };
    // "English" is the table's base_language and "base" stands for the base texts themselves, so
    // neither needs a translation and neither warns. "spanish" warns because the match is
    // case-sensitive.
    for (const Case& c : {Case{"Klingon", true}, Case{"spanish", true}, Case{"Spanish", false},
                          Case{"English", false}, Case{"base", false}}) {
        // Otherwise the log would still hold the warnings of earlier cases.
        fx.log->Clear();
        Loaded(kPlayTable, c.language);
        EXPECT_TRUE(manager->IsReady()) << c.language;
        EXPECT_EQ(fx.log->Contains(Engine::LogLevel::Warning,
                                   std::string("LocalizationManager: the table has no texts in \"") +
                                       c.language + "\"; the base texts are shown"),
                  c.warned)
            << c.language;
    }
}

// This is about two translations in one list. Two members of the same name inside one JSON object
// follow the opposite rule, tested further down: there the later one counts.
TEST_F(LocalizationTest, TheFirstTranslationListedForALanguageWins) {
    Loaded(R"({"items": [{"key": "K", "base_value": "b", "localized_values": [
        {"language": "Spanish", "value": "first"}, {"language": "Spanish", "value": "second"}]}]})",
           "Spanish");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("K"), "first");
}

TEST_F(LocalizationTest, MissingAndNullMembersCountAsEmptyAndOthersAreIgnored) {
    Loaded(R"({"extra": 1, "items": [{"key": "A"}, {"key": "B", "base_value": null, "note": [1]},
        {"key": "C", "base_value": "c", "localized_values": [{"language": "Spanish"}]}, {"base_value": "x"}]})",
           "Spanish");
    ASSERT_TRUE(manager->IsReady());
    // The item without a key counts too: it is filed under the empty key, which is why looking up
    // "" below gives "x".
    EXPECT_EQ(manager->EntryCount(), 4u);
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("A"), "");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("B"), "");
    // The Spanish translation exists but has no value. It still counts as the match, so the result
    // is empty and not the base text "c".
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("C"), "");
    EXPECT_EQ(LocalizationManager::GetLocalizedValue(""), "x");
}

TEST_F(LocalizationTest, AMissingFileLogsAndLeavesTheManagerNotReady) {
    Manager().LoadLocalizedText("Nowhere", "Spanish");
    EXPECT_FALSE(manager->IsReady());
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Error, "Cannot find localization file Nowhere.json"));
    // A manager that is not ready answers with an empty string; the "not found" placeholder
    // appears only once a table is loaded.
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("PLAY"), "");
}

TEST_F(LocalizationTest, ATableThatCannotBeMappedLeavesTheManagerNotReady) {
    for (const char* text :
         {"", "{", "[]", R"({"items": {}})", R"({"items": [1]})", R"({"items": [{"key": 5}]})",
          R"({"items": [{"key": "K", "localized_values": [{"language": "Spanish", "value": true}]}]})",
          R"({"base_language": 1, "items": []})"}) {
        // A good load comes before each bad one, so the failure has to take back the ready state
        // and the entries. Starting from an empty manager, the checks below would pass without
        // that.
        Loaded(kPlayTable, "Spanish");
        ASSERT_TRUE(manager->IsReady());
        fx.log->Clear();
        Loaded(text, "Spanish");
        EXPECT_FALSE(manager->IsReady()) << text;
        EXPECT_EQ(manager->EntryCount(), 0u) << text;
        EXPECT_EQ(LocalizationManager::GetLocalizedValue("PLAY"), "") << text;
        // Exactly one line per failed load, whatever stage of the parsing refused it.
        EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Error).size(), 1u) << text;
    }
}

TEST_F(LocalizationTest, AKeyListedTwiceEndsTheLoadAndKeepsTheEarlierEntriesUnserved) {
    Loaded(R"({"items": [{"key": "A", "base_value": "a"}, {"key": "B", "base_value": "b"},
        {"key": "A", "base_value": "again"}, {"key": "C", "base_value": "c"}]})",
           "base");
    EXPECT_FALSE(manager->IsReady());
    // "A" and "B" were taken before the third item repeated "A"; "C" was never reached. The two
    // entries stay counted, unlike after a table that cannot be mapped, but since the manager is
    // not ready they are not served.
    EXPECT_EQ(manager->EntryCount(), 2u);
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("A"), "");
    EXPECT_TRUE(
        fx.log->Contains(Engine::LogLevel::Error, "LocalizationManager: the key \"A\" is listed twice"));
}

TEST_F(LocalizationTest, AStreamingAssetsUrlIsFetchedByRequestAcrossFrames) {
    TestSupport::LocalHttpServer server;
    server.Reply("/StreamingAssets/Table.json", 200, kPlayTable);
    // Replaces the folder set in SetUp. A root that is a URL makes the manager request the table
    // instead of opening a file.
    Engine::Resources::SetContentRoot(server.Url());
    Manager().LoadLocalizedText("Table", "Spanish");
    // The call has only begun the request; the answer is taken up in later frames.
    EXPECT_FALSE(manager->IsReady());
    FramesUntil([&] { return manager->IsReady(); });
    ASSERT_TRUE(manager->IsReady());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("PLAY"), "Jugar");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
}

TEST_F(LocalizationTest, AFailedRequestLeavesTheManagerNotReady) {
    TestSupport::LocalHttpServer server;
    server.Reply("/StreamingAssets/Table.json", 404, "not here");
    Engine::Resources::SetContentRoot(server.Url());
    Manager().LoadLocalizedText("Table", "Spanish");
    // Waits for the error line, because "not ready" is true from the start and could not mark the
    // end of the request.
    FramesUntil([&] { return !fx.log->Texts(Engine::LogLevel::Error).empty(); });
    EXPECT_FALSE(manager->IsReady());
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Error).size(), 1u);
    // The error describes the failed request; the missing-file message belongs to loads from a
    // folder.
    EXPECT_FALSE(fx.log->Contains(Engine::LogLevel::Error, "Cannot find localization file Table.json"));
}

TEST_F(LocalizationTest, TheFontFollowsTheSettingsLanguageWithoutFallingBackToBase) {
    settings.localizedFonts = {{"base", "DejaVuSans"}, {"Spanish", "DejaVuSerif"}};
    struct Case {
        const char* language;
        const char* font;
    };
    // German has no font of its own and gets an empty name, though "base" is listed: texts fall
    // back to the base, fonts do not.
    for (const Case& c : {Case{"Spanish", "DejaVuSerif"}, Case{"German", ""}, Case{"base", "DejaVuSans"}}) {
        settings.localizationLanguage = c.language;
        Loaded(kPlayTable, "French"); // the language of the load does not choose the font
        EXPECT_EQ(LocalizationManager::GetLocalizedFont(), c.font) << c.language;
    }
}

TEST_F(LocalizationTest, ALabelTakesItsTextAndFontWhenItStarts) {
    settings.localizationLanguage = "Spanish";
    settings.localizedFonts = {{"Spanish", "DejaVuSerif"}};
    Loaded(kPlayTable, "Spanish");
    // Builds a label whose authored text is in place before the frame in which it starts, so the
    // test can tell a replaced text from one left alone.
    auto label = [&](const std::string& key) -> Engine::Text& {
        auto& object = fx.world().CreateObject("Label" + key);
        auto& text = object.AddComponent<Engine::Text>();
        text.text = "authored";
        object.AddComponent<Orsel::LocalizedText>().key = key;
        return text;
    };
    Engine::Text& keyed = label("PLAY");
    Engine::Text& unkeyed = label("");
    fx.Frames(1);
    EXPECT_EQ(keyed.text, "Jugar");
    // An empty key means "leave my text", not a lookup of the empty key. The font is applied all
    // the same.
    EXPECT_EQ(unkeyed.text, "authored");
    EXPECT_EQ(unkeyed.font, "DejaVuSerif");
}

TEST_F(LocalizationTest, ALabelThatStartsWithoutAReadyTableKeepsItsAuthoredText) {
    // Before any load, and after a load that failed, the label reads as authored and is not
    // refreshed by a later load.
    for (const bool damaged : {false, true}) {
        // On the second pass the manager still has the good table loaded at the end of the first,
        // so the bad load is what makes it not ready again.
        if (damaged) Loaded("{\"items\": 5}", "Spanish");
        Manager();
        auto& object = fx.world().CreateObject("Label");
        auto& text = object.AddComponent<Engine::Text>();
        text.text = "authored";
        object.AddComponent<Orsel::LocalizedText>().key = "PLAY";
        fx.Frames(1);
        EXPECT_EQ(text.text, "authored") << (damaged ? "after a failed load" : "before any load");
        Loaded(kPlayTable, "Spanish");
        // The frame gives the label a chance to refresh; it does not, as it looks up its text only
        // when it starts.
        fx.Frames(1);
        EXPECT_EQ(text.text, "authored");
    }
}

TEST_F(LocalizationTest, LoadsAtStartInThePlayersChoiceThatASwitchKeeps) {
    LoadingAtStart("French");
    // IsReady answers true here already, at a point where the next test still counts no entries.
    // To see whether the waiting load has run, use EntryCount.
    ASSERT_TRUE(manager->IsReady());
    // The table has no French, so the base text is shown, yet ChosenLanguage still reports the
    // language asked for.
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("PLAY"), "Play");
    EXPECT_EQ(LocalizationManager::ChosenLanguage(), "French");

    LocalizationManager::SwitchLanguage("Spanish");
    // No frame passes after the switch: the table is loaded again within the call.
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("PLAY"), "Jugar");
    Engine::KeyValueStore::Unload(); // as a later launch reads it
    EXPECT_EQ(LocalizationManager::ChosenLanguage(), "Spanish");
}

// The start's load waits a frame, so that the first frame is not held up by the parse, unless a
// lookup comes first: a label that starts at once still finds its text.
TEST_F(LocalizationTest, TheStartsLoadWaitsAFrameUnlessALookupComesFirst) {
    LoadingAtStart("Spanish");
    EXPECT_EQ(manager->EntryCount(), 0u) << "loaded in the first frame";
    fx.Frames(1);
    EXPECT_EQ(manager->EntryCount(), 1u) << "not loaded a frame after the start";

    fx.world().Destroy(&manager->gameObject());
    // Makes Manager() create a second one, which starts afresh with the same settings and again
    // has its load waiting.
    manager = nullptr;
    fx.Frames(1);
    Manager();
    ASSERT_EQ(manager->EntryCount(), 0u);
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("PLAY"), "Jugar");
    fx.Frames(1);
    // One line for each of the two managers. A third would mean that the waiting load ran although
    // the lookup had already done its work.
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Info).size(), 2u) << "the table was loaded again";
}

// A text beyond the reader's limit is cut there, never inside a character, and said; the other
// texts stay whole.
TEST_F(LocalizationTest, TextsLongerThanTheLimitAreCutWithAWarning) {
    const std::size_t limit = LocalizationManager::MaxTextBytes;
    // "é" is two bytes, so a cut at the limit would fall inside one.
    const std::string accented = "x" + [&] {
        std::string s;
        // The leading "x" puts each two-byte character at an odd offset. With the limit of 4096,
        // the last byte that fits would be the first half of the character at offset 4095, so the
        // cut moves back to 4095. The loop stops at 4106 bytes, 4107 with the "x".
        while (s.size() < limit + 10)
            s += "\xc3\xa9";
        return s;
    }();
    // The three entries cover a base text over the limit, a translation over it, and a text that
    // meets it exactly.
    nlohmann::json table = {{"items",
                             {{{"key", "LONG"}, {"base_value", std::string(200 * 1024, 'a')}},
                              {{"key", "ACCENTED"},
                               {"base_value", "-"},
                               {"localized_values", {{{"language", "Spanish"}, {"value", accented}}}}},
                              {{"key", "EXACT"}, {"base_value", std::string(limit, 'b')}}}}};
    Loaded(table.dump(), "Spanish");
    ASSERT_TRUE(manager->IsReady());
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("LONG"), std::string(limit, 'a'));
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("ACCENTED"), accented.substr(0, limit - 1));
    EXPECT_EQ(LocalizationManager::GetLocalizedValue("EXACT").size(), limit);
    EXPECT_TRUE(fx.log->Contains(
        Engine::LogLevel::Warning,
        "LocalizationManager: the text of \"LONG\" is 204800 bytes long; it is cut to 4096"));
    EXPECT_TRUE(fx.log->Contains(Engine::LogLevel::Warning,
                                 "LocalizationManager: the text of \"ACCENTED\" is " +
                                     std::to_string(accented.size()) + " bytes long; it is cut to 4095"));
    // Only two: the text of exactly the limit is neither cut nor reported.
    EXPECT_EQ(fx.log->Texts(Engine::LogLevel::Warning).size(), 2u);
}

TEST_F(LocalizationTest, StaysUnloadedWhenTheModuleIsOff) {
    // The table exists and is named in the settings, so only the module switch, left untouched
    // here, can keep it from loading.
    WriteTable("Strings", kPlayTable);
    settings.localizationFile = "Strings";
    Manager();
    EXPECT_FALSE(manager->IsReady());
}

} // namespace

// Arrays where the table wants an object are refused with the place named; an array inside an
// item's unknown member is skipped whole.
TEST(LocalizationData, RefusesArraysWhereAnObjectBelongsAndSkipsUnknownArrays) {
    // An empty error marks a text that must parse; Parse returns true for exactly those rows. In
    // the last one "base_value" follows the nested unknown member, so reading "A" shows that the
    // skip ended at the right bracket.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {R"([])", "the table is not an object"},
        {R"({"items":[[]]})", "an item is not an object"},
        {R"({"items":[{"key":"a","localized_values":[[]]}]})", "a translation is not an object"},
        {R"({"items":[{"key":"a","extra":[[1],{"b":[2]}],"base_value":"A"}]})", ""},
    };
    for (const auto& c : cases) {
        Orsel::LocalizationData data;
        std::string error;
        EXPECT_EQ(Orsel::LocalizationData::Parse(c.text, data, error), *c.error == '\0') << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        if (*c.error == '\0') {
            ASSERT_EQ(data.items.size(), 1u);
            EXPECT_EQ(data.items[0].base_value, "A");
        }
    }
}

// Of two members with one name the later counts, as in the parsed document, also when the earlier
// one had a wrong type; a wrong type that nothing replaces is still refused.
TEST(LocalizationData, TheLaterOfTwoMembersWithOneNameCounts) {
    // A wrong type cannot be refused on sight, since a later member may replace it: "key":5
    // followed by "key":"K" parses, while "key":"K" followed by "key":{} does not. `translations`
    // is compared only for rows that parse.
    const struct {
        const char* text;
        const char* error;
        std::size_t translations;
    } cases[] = {
        {R"({"items":[{"localized_values":"","localized_values":[]}]})", "", 0},
        {R"({"items":[{"localized_values":{"a":[1]},"localized_values":[{"language":"Spanish","value":"A"}]}]})",
         "", 1},
        {R"({"items":[{"key":5,"key":"K","base_value":[],"base_value":"A"}]})", "", 0},
        {R"({"items":5,"items":[{"key":"K","base_value":"A"}]})", "", 0},
        {R"({"items":[{"localized_values":[],"localized_values":""}]})",
         "\"localized_values\" is not an array", 0},
        {R"({"items":[{"key":"K","key":{}}]})", "\"key\" is not a string", 0},
        {R"({"items":[{"base_value":"A","localized_values":[{"value":1,"language":"x"}]}]})",
         "\"value\" is not a string", 0},
    };
    for (const auto& c : cases) {
        Orsel::LocalizationData data;
        std::string error;
        EXPECT_EQ(Orsel::LocalizationData::Parse(c.text, data, error), *c.error == '\0') << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        if (*c.error == '\0') {
            // Stops before items[0] is read if the list is empty.
            ASSERT_EQ(data.items.size(), 1u) << c.text;
            EXPECT_EQ(data.items[0].localized_values.size(), c.translations) << c.text;
        }
    }
}
