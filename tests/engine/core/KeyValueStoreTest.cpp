/*
 * Checks a store of typed settings kept in one JSON file, and the atomic file writing it relies
 * on. The store loads its file on first use, changes its table in memory, and writes it on Save,
 * on pause or on quit. Unload forgets the table, so the tests call it to play a new start and see
 * what really reached the disk. Damaged files, bad entries and failed saves must cost no more than
 * the part concerned. The last tests work on the file functions alone, including the temporaries
 * that an interrupted write leaves behind.
 */
#include "engine/core/KeyValueStore.h"
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>

using namespace Engine;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    TestSupport::WorldFixture fx; // a fresh data folder, an unloaded store
    std::string FilePath() const { return fx.data.File("settings.json"); }
    // Lists the whole folder, so that an unexpected leftover shows as well. The names are sorted
    // because a directory is read in no particular order.
    std::vector<std::string> FilesInDataFolder() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(fx.data.Path()))
            names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(KeyValueStoreTest, ValuesSurviveAReloadFromTheDataFolder) {
    KeyValueStore::SetInt("LastLevel", 7);
    KeyValueStore::SetFloat("volume", 0.1f);
    KeyValueStore::SetString("player", "Zoë");
    // Set and deleted before the first save, so the key must not reach the file at all.
    KeyValueStore::SetInt("gone", 1);
    KeyValueStore::DeleteKey("gone");
    ASSERT_TRUE(KeyValueStore::Save());
    EXPECT_EQ(KeyValueStore::FilePath(), FilePath());
    EXPECT_EQ(FilesInDataFolder(), (std::vector<std::string>{"settings.json"}))
        << "no temporary file is left";

    // From here on the values can only come from the file.
    KeyValueStore::Unload();
    EXPECT_EQ(KeyValueStore::GetInt("LastLevel"), 7);
    // 0.1 has no exact binary form, so the text needs enough digits to lead back to the very same
    // float.
    EXPECT_EQ(KeyValueStore::GetFloat("volume"), 0.1f) << "floats come back exactly";
    EXPECT_EQ(KeyValueStore::GetString("player"), "Zoë");
    EXPECT_FALSE(KeyValueStore::HasKey("gone"));
}

TEST_F(KeyValueStoreTest, ATypeMismatchOrAMissingKeyReadsAsTheDefault) {
    KeyValueStore::SetString("name", "x");
    // The key exists but holds a string. It is not converted, and the caller's default comes back
    // as if the key were missing.
    EXPECT_EQ(KeyValueStore::GetInt("name", -3), -3);
    EXPECT_EQ(KeyValueStore::GetFloat("name", 2.5f), 2.5f);
    EXPECT_EQ(KeyValueStore::GetString("missing", "def"), "def");
    // The optional tells a missing value from a stored one that happens to equal the default.
    EXPECT_FALSE(KeyValueStore::FindInt("name").has_value());
    EXPECT_TRUE(KeyValueStore::HasKey("name"));
    KeyValueStore::DeleteAll();
    EXPECT_FALSE(KeyValueStore::HasKey("name"));
}

TEST_F(KeyValueStoreTest, PauseAndQuitSave) {
    KeyValueStore::SetInt("a", 1);
    // No Save is called in this test; the pause and the quit have to write the file by themselves.
    fx.world().SendPause(true);
    EXPECT_TRUE(FileExists(FilePath()));
    KeyValueStore::SetInt("b", 2);
    fx.world().SendQuit();
    KeyValueStore::Unload();
    EXPECT_EQ(KeyValueStore::GetInt("b"), 2);
}

// The game stores its settings at every start: a value a key already holds is no change, so a quit
// after such a start writes nothing (a marker in the file's place shows whether it was written).
TEST_F(KeyValueStoreTest, StoringTheValueAKeyHoldsIsNoChange) {
    struct Case {
        const char* what;
        std::function<void()> store;
        bool writes;
    };
    // Setting music from the int 0 to the float 0 counts as a change although the numbers are
    // equal, because the type is stored with the value.
    const std::vector<Case> cases = {
        {"the same int", [] { KeyValueStore::SetInt("music", 0); }, false},
        {"the same float", [] { KeyValueStore::SetFloat("volume", 0.5f); }, false},
        {"the same string", [] { KeyValueStore::SetString("name", "Zoë"); }, false},
        {"another int", [] { KeyValueStore::SetInt("music", 1); }, true},
        {"the same number as a float", [] { KeyValueStore::SetFloat("music", 0.0f); }, true},
        {"negative zero", [] { KeyValueStore::SetFloat("volume", -0.0f); }, true},
        {"a new key", [] { KeyValueStore::SetInt("new", 0); }, true},
    };
    for (const auto& c : cases) {
        // The values on one line: a save writes them indented, so its line breaks show it.
        ASSERT_TRUE(WriteFileAtomically(FilePath(), "{\"music\": {\"type\": \"int\", \"value\": 0}, "
                                                    "\"volume\": {\"type\": \"float\", \"value\": 0.5}, "
                                                    "\"name\": {\"type\": \"string\", \"value\": \"Zoë\"}}"));
        KeyValueStore::Unload(); // a new start reads the file
        c.store();
        // Save also reports success when there was nothing to write, so the result alone cannot
        // tell the cases apart.
        ASSERT_TRUE(KeyValueStore::Save()) << c.what;
        std::string text;
        ASSERT_TRUE(ReadFile(FilePath(), text));
        // The prepared text has no line break and a written one has, so finding one means that the
        // file was replaced.
        EXPECT_EQ(text.find('\n') != std::string::npos, c.writes) << c.what << ": " << text;
    }
}

TEST_F(KeyValueStoreTest, ADamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    ASSERT_TRUE(WriteFileAtomically(FilePath(), "{ not json"));
    // The question about a key triggers the loading, and with it the discovery of the damage.
    EXPECT_FALSE(KeyValueStore::HasKey("anything"));
    EXPECT_TRUE(fx.log->Contains(
        LogLevel::Warning, "KeyValueStore: " + FilePath() +
                               " is damaged; starting with empty settings; the damaged file is kept as " +
                               FilePath() + ".damaged"));
    std::string kept;
    ASSERT_TRUE(ReadFile(FilePath() + ".damaged", kept));
    EXPECT_EQ(kept, "{ not json");

    KeyValueStore::SetInt("fresh", 1);
    // Writes a new settings file under the usual name, while the copy set aside has to keep its
    // old bytes.
    ASSERT_TRUE(KeyValueStore::Save());
    ASSERT_TRUE(ReadFile(FilePath() + ".damaged", kept));
    EXPECT_EQ(kept, "{ not json") << "the next save never overwrites what was kept aside";
}

TEST_F(KeyValueStoreTest, UnreadableEntriesAreSkippedAndTheRestIsKept) {
    // Nine entries, of which only the first is usable. 1 shifted by 40 is 1099511627776, beyond
    // the int limit of 2147483647, and 1e308 fits a double but not a float, which ends near
    // 3.4e38.
    const nlohmann::json file = {
        {"good", {{"type", "int"}, {"value", 3}}},
        {"badType", {{"type", 5}, {"value", 3}}},
        {"noValue", {{"type", "int"}}},
        {"wrongValue", {{"type", "int"}, {"value", "three"}}},
        {"tooBig", {{"type", "int"}, {"value", 1LL << 40}}},
        // Would wrap to -1 by a signed conversion.
        {"wraps", {{"type", "int"}, {"value", 18446744073709551615ULL}}},
        {"fraction", {{"type", "int"}, {"value", 2.5}}},
        {"floatTooBig", {{"type", "float"}, {"value", 1e308}}},
        {"plain", 12},
    };
    ASSERT_TRUE(WriteFileAtomically(FilePath(), file.dump()));
    // Loads the file; the one sound entry must survive its eight bad neighbours.
    EXPECT_EQ(KeyValueStore::GetInt("good"), 3);
    for (const char* key :
         {"badType", "noValue", "wrongValue", "tooBig", "wraps", "fraction", "floatTooBig", "plain"})
        EXPECT_FALSE(KeyValueStore::HasKey(key)) << key;
    EXPECT_TRUE(fx.log->Contains(LogLevel::Warning,
                                 "KeyValueStore: 8 unreadable entries in " + FilePath() + " were skipped"));
}

TEST_F(KeyValueStoreTest, OneUnreadableEntryIsToldInTheSingular) {
    const nlohmann::json file = {{"good", {{"type", "int"}, {"value", 3}}}, {"plain", 12}};
    ASSERT_TRUE(WriteFileAtomically(FilePath(), file.dump()));
    EXPECT_EQ(KeyValueStore::GetInt("good"), 3);
    // Compares the complete list of warnings, so a second message about the same entry would fail
    // the test too.
    EXPECT_EQ(
        fx.log->Texts(LogLevel::Warning),
        std::vector<std::string>{"KeyValueStore: 1 unreadable entry in " + FilePath() + " was skipped"});
}

TEST_F(KeyValueStoreTest, AFailedSaveKeepsTheOldFileAndTheChangedValues) {
    KeyValueStore::SetInt("level", 1);
    ASSERT_TRUE(KeyValueStore::Save());
    // Differs from the value on disk, so the store has something to write when the save fails.
    KeyValueStore::SetInt("level", 2);
    // A data folder that cannot exist: it would have to live inside a regular file.
    const auto impossible = FilePath() + "/sub";
    Application::SetPersistentDataPath(impossible);
    EXPECT_FALSE(KeyValueStore::Save());
    bool warned = false;
    // Only the start of the message is compared, since the reason at its end comes from the
    // system.
    for (const auto& t : fx.log->Texts(LogLevel::Warning))
        warned |= t.rfind("KeyValueStore: writing " + impossible + "/settings.json failed: ", 0) == 0;
    EXPECT_TRUE(warned);
    EXPECT_EQ(KeyValueStore::GetInt("level"), 2) << "the table keeps the change";

    Application::SetPersistentDataPath(fx.data.Path());
    // A failed save must not clear the mark of a pending change. If it did, this call would
    // succeed without writing, and the reload below would find 1 instead of 2.
    EXPECT_TRUE(KeyValueStore::Save()) << "still marked as changed, so the next save writes it";
    KeyValueStore::Unload();
    EXPECT_EQ(KeyValueStore::GetInt("level"), 2);
}

TEST_F(KeyValueStoreTest, AStringThatIsNotUtf8DoesNotStopTheSave) {
    // The bytes ff and fe occur nowhere in valid UTF-8. The JSON library by default throws on such
    // text when writing it, which would stop the whole save.
    KeyValueStore::SetString("bytes", "\xff\xfe");
    KeyValueStore::SetInt("level", 4);
    EXPECT_TRUE(KeyValueStore::Save());
    EXPECT_TRUE(
        fx.log->Contains(LogLevel::Warning,
                         "KeyValueStore: a string value is not valid UTF-8; its invalid bytes are replaced"));
    KeyValueStore::Unload();
    // The sound value beside the bad string has reached the file.
    EXPECT_EQ(KeyValueStore::GetInt("level"), 4);
}

TEST_F(KeyValueStoreTest, TemporariesOfAnInterruptedSaveAreRemovedAtStart) {
    ASSERT_TRUE(WriteFileAtomically(fx.data.File("settings.json.tmp4242-0"), "{\"half"));
    ASSERT_TRUE(WriteFileAtomically(fx.data.File("settings.json.tmp4242-1"), "{}"));
    // Only the first temporary is made an hour old; the second keeps its fresh time and serves as
    // the counterpart.
    std::filesystem::last_write_time(fx.data.File("settings.json.tmp4242-0"),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    // Any first access would do; it loads the store, and loading clears away the stale temporary.
    KeyValueStore::HasKey("x");
    // The fresh one may still belong to a writer of another process.
    EXPECT_EQ(FilesInDataFolder(), (std::vector<std::string>{"settings.json.tmp4242-1"}));
}

TEST(AtomicFile, ReplacesTheContentOrLeavesTheTargetAlone) {
    TestSupport::TempDir dir;
    const auto target = dir.File("file.txt");
    ASSERT_TRUE(WriteFileAtomically(target, "one"));
    ASSERT_TRUE(WriteFileAtomically(target, "two"));
    std::string text;
    ASSERT_TRUE(ReadFile(target, text));
    EXPECT_EQ(text, "two");

    std::string error;
    // The folder is missing and is not created for the caller; the error text begins with the step
    // that failed.
    EXPECT_FALSE(WriteFileAtomically(dir.File("missing/file.txt"), "x", &error));
    EXPECT_EQ(error.rfind("open: ", 0), 0u) << error;
    EXPECT_FALSE(ReadFile(dir.File("missing/file.txt"), text));
    EXPECT_FALSE(FileExists(dir.Path())) << "a folder is not a file";
}

// What a killed writer leaves beside its target goes at that target's first write in the next run,
// for every writer (the reminders' schedule and the bot's CSV read nothing at start).
TEST(AtomicFile, TheFirstWriteRemovesStaleTemporariesOfItsTarget) {
    TestSupport::TempDir dir;
    const auto target = dir.File("schedule.json");
    const auto old = dir.File("schedule.json.tmp4242-0");
    const auto fresh = dir.File("schedule.json.tmp4242-1");
    const auto other = dir.File("other.json.tmp4242-0");
    for (const auto& file : {old, fresh, other}) {
        ASSERT_TRUE(WriteFileAtomically(file, "{\"half"));
        // The other target's temporary is aged as well, so that it can only survive because of its
        // name and not because of its age.
        if (file != fresh)
            std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::hours(2));
    }
    // This first write to the target does the cleaning; no separate call is needed.
    ASSERT_TRUE(WriteFileAtomically(target, "{}"));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(fresh)) << "a writer of another process may still own it";
    EXPECT_TRUE(std::filesystem::exists(other)) << "another target's temporaries are its own";
}

TEST(AtomicFile, AppendedLinesStayWholeAfterACutWrite) {
    TestSupport::TempDir dir;
    const auto file = dir.File("events.jsonl");
    struct Case {
        const char* before;
        const char* after;
    };
    // The third case is a file whose last line lost its line break. Without one added first, the
    // new event would be glued to the old line and neither could be parsed on its own.
    for (const Case c : {Case{"", "{\"event\":\"next\"}\n"},
                         Case{"{\"event\": \"kept\"}\n", "{\"event\": \"kept\"}\n{\"event\":\"next\"}\n"},
                         Case{"{\"event\": \"kept\"}", "{\"event\": \"kept\"}\n{\"event\":\"next\"}\n"}}) {
        std::filesystem::remove(file);
        // An empty text stands for no file at all, so the first case also shows that AppendLine
        // creates the file.
        if (*c.before) {
            ASSERT_TRUE(WriteFileAtomically(file, c.before));
        }
        ASSERT_TRUE(AppendLine(file, "{\"event\":\"next\"}"));
        std::string text;
        ASSERT_TRUE(ReadFile(file, text));
        EXPECT_EQ(text, c.after) << "before: " << c.before;
    }
}

} // namespace
