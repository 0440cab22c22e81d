/*
 * Checks a persistent key/value store end to end: its typed getters and setters, its text format
 * and the DES-enciphered form of the same text. The store is static, so the fixture points it at a
 * fresh folder and resets it, and a test then sets values or writes a file by hand, flushes,
 * reloads and reads back. Loading happens at the first access after a reset, which is why a file
 * written after SetUp is still picked up. Later tests bypass the store and drive the format and
 * cipher functions directly, comparing them with fixed answers, a reference implementation and the
 * openssl tool.
 */
#include "framework/core/SaveVault.h"
#include "framework/core/SaveVaultCipher.h"
#include "framework/core/SaveVaultFormat.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "fuzz/NettleReference.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <locale>
#include <sstream>

using namespace Orsel;
namespace fs = std::filesystem;

namespace {

// The key takes four characters from this identifier, here "test", so another identifier with the
// same first four would open the same saves.
constexpr const char* DeviceId = "test-device-0001";

// Gives a test its own data folder and log capture around the one static store. Tests that count
// log lines or sibling files depend on starting with neither.
class SaveVaultTest : public ::testing::Test {
protected:
    // The content root has to be set before LoadSettings, because the settings, the cipher
    // password among them, are read from the content. The reset comes last, so that whatever the
    // store loads next comes from the folder and device chosen here.
    void SetUp() override {
        Engine::Resources::SetContentRoot(TestSupport::ContentDir());
        Engine::Application::LoadSettings();
        Engine::Application::SetPersistentDataPath(data.Path());
        Engine::Application::SetDeviceUniqueIdentifier(DeviceId);
        Engine::Application::SetDebugBuild(false);
        Engine::KeyValueStore::Unload();
        SaveVault::ResetForTests();
    }
    // The store outlives the fixture, while the folder goes with it. Resetting here keeps one
    // test's table from reaching the next.
    void TearDown() override { SaveVault::ResetForTests(); }

    // What a new process would see.
    void Reload() { SaveVault::ResetForTests(); }

    // The names of a build that is not a debug build, matching SetDebugBuild(false) in SetUp.
    // Debug builds use other names.
    std::string Plain() const { return data.File("QASettings.ini"); }
    std::string Secure() const { return data.File("AdvancedQASettings.ini"); }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A failed read
    // is reported with its path and the test runs on with whatever text was read.
    static std::string Read(const std::string& path) {
        std::string text;
        EXPECT_TRUE(Engine::ReadFile(path, text)) << path;
        return text;
    }
    // ASSERT leaves only this helper when it fails. The calling test is marked failed but
    // continues.
    static void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(Engine::WriteFileAtomically(path, text)) << path;
    }
    // Builds the key the store should arrive at by itself: the password in the test content plus
    // the device identifier. Passing another device gives a file this device cannot open.
    static SaveVaultCipher::Key Key(const char* device = DeviceId) {
        return SaveVaultCipher::MakeKey("7kwT", device);
    }
    // Files beside the save whose names start with `prefix`.
    std::vector<std::string> Siblings(const std::string& prefix) const {
        // Order follows the directory iterator and is not sorted, so callers check the count
        // before they use the first entry. The prefix has to include the suffix of the copy, such
        // as ".damaged-", or the save itself would match too.
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(data.Path()))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path().string());
        return found;
    }

    TestSupport::TempDir data;
    Engine::ScopedLogCapture log;
};

// Keys and values here hold the separators themselves, backslashes before separators, a trailing
// backslash, outer spaces and an empty key. For example "a;b" must come back as one key and not
// end a record at the semicolon.
TEST_F(SaveVaultTest, SeparatorsAndBackslashesSurviveWriteAndReload) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a;b", "c:d"},         {"back\\slash", "ends with\\"},
        {" : ", " ; "},         {"\\;\\:", "\\\\;"},
        {"key :", ": value ;"}, {" lead", "trail "},
        {"", "empty key"},      {"multi ; : \\ mix", "x : y ; z \\ w"},
    };
    for (const auto& [key, value] : cases)
        SaveVault::SetString(key, value);
    ASSERT_TRUE(SaveVault::Flush());
    Reload();
    for (const auto& [key, value] : cases)
        EXPECT_EQ(SaveVault::GetString(key), value) << key;
    // The count catches what the lookups above would miss: a record split in two leaves an extra
    // key behind even when the expected ones read correctly.
    EXPECT_EQ(SaveVault::Records().size(), cases.size());
}

TEST_F(SaveVaultTest, WritesTheDocumentedPlainFormat) {
    SaveVault::SetInt("Cash", 5);
    SaveVault::SetString("Name", "a:b");
    ASSERT_TRUE(SaveVault::Flush());
    const auto text = Read(Plain());
    // Either record order is accepted. The colon inside the value is escaped with a backslash,
    // while the ones between key, value and type stand bare with a space on both sides.
    EXPECT_TRUE(text == "Cash : 5 : System.Int32 ; Name : a\\:b : System.String" ||
                text == "Name : a\\:b : System.String ; Cash : 5 : System.Int32")
        << text;
    EXPECT_FALSE(Engine::FileExists(Secure()));
}

TEST_F(SaveVaultTest, EmptyStringIsAnEmptyField) {
    SaveVault::SetString("Empty", "");
    ASSERT_TRUE(SaveVault::Flush());
    // Two separators with nothing between them, hence the two spaces in a row. The empty field
    // still counts as a part, so the record has its three parts and loads.
    EXPECT_EQ(Read(Plain()), "Empty :  : System.String");
    Reload();
    EXPECT_EQ(SaveVault::GetString("Empty"), "");
}

TEST_F(SaveVaultTest, AnEmptyTableIsAnEmptyFile) {
    // Deleting from a table that is already empty still marks it changed. Without this call Flush
    // would have nothing to do and no file would appear.
    SaveVault::DeleteAll();
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(Read(Plain()), "");
    // An empty text enciphers to an empty text, not to a block of padding, so the second file is
    // empty as well.
    SaveVault::EnableEncryption(true);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(Read(Secure()), "");
    Reload();
    EXPECT_TRUE(SaveVault::Records().empty());
}

// A getter with a default is also a write: the 7 goes into the table and into the file. The later
// default of 9 loses because the key is then held.
TEST_F(SaveVaultTest, ADefaultReadOnceIsStoredAndWins) {
    EXPECT_EQ(SaveVault::GetInt("X", 7), 7);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(Read(Plain()), "X : 7 : System.Int32");
    EXPECT_EQ(SaveVault::GetInt("X", 9), 7);
}

// Without a default a missing key reads as zero, false or no string, and the table stays as it
// was, so such reads never cause a save.
TEST_F(SaveVaultTest, GettersWithoutDefaultAddNothing) {
    EXPECT_EQ(SaveVault::GetString("S"), std::nullopt);
    EXPECT_EQ(SaveVault::GetInt("I"), 0);
    EXPECT_EQ(SaveVault::GetFloat("F"), 0.0f);
    EXPECT_EQ(SaveVault::GetLong("L"), 0);
    EXPECT_FALSE(SaveVault::GetBool("B"));
    for (const char* key : {"S", "I", "F", "L", "B"})
        EXPECT_FALSE(SaveVault::HasKey(key)) << key;
    EXPECT_FALSE(SaveVault::hashTableChanged());
}

TEST_F(SaveVaultTest, GettersWithDefaultAddTheirDefault) {
    EXPECT_EQ(SaveVault::GetString("S", "x"), "x");
    EXPECT_EQ(SaveVault::GetFloat("F", 0.5f), 0.5f);
    EXPECT_EQ(SaveVault::GetLong("L", -3), -3);
    EXPECT_TRUE(SaveVault::GetBool("B", true));
    // The second round of reads passes no defaults, so what it gets can only come from the file.
    ASSERT_TRUE(SaveVault::Flush());
    Reload();
    EXPECT_EQ(SaveVault::GetString("S"), "x");
    EXPECT_EQ(SaveVault::GetFloat("F"), 0.5f);
    EXPECT_EQ(SaveVault::GetLong("L"), -3);
    EXPECT_TRUE(SaveVault::GetBool("B"));
}

// A key missing from the table is looked up in the engine's own store before the default is used,
// so Cash reads 42 and not 1. This works only when the stored type fits the getter: Wrong is an
// int read as a string, so it stays where it was.
TEST_F(SaveVaultTest, ValuesOnlyInTheEngineStoreAreMovedOver) {
    Engine::KeyValueStore::SetInt("Cash", 42);
    Engine::KeyValueStore::SetFloat("Volume", 0.25f);
    Engine::KeyValueStore::SetString("Name", "Ann");
    Engine::KeyValueStore::SetInt("Wrong", 1); // read below as a string: not taken over
    EXPECT_EQ(SaveVault::GetInt("Cash", 1), 42);
    EXPECT_EQ(SaveVault::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(SaveVault::GetString("Name"), "Ann");
    EXPECT_EQ(SaveVault::GetString("Wrong"), std::nullopt);
    // Taking a value over removes it from the engine's store. A copy left behind could come back
    // after the key is deleted from the table.
    for (const char* key : {"Cash", "Volume", "Name"})
        EXPECT_FALSE(Engine::KeyValueStore::HasKey(key)) << key;
    EXPECT_TRUE(Engine::KeyValueStore::HasKey("Wrong"));
    // Flushing and reloading proves the values now live in the save file, since the engine's store
    // no longer has them.
    ASSERT_TRUE(SaveVault::Flush());
    Reload();
    EXPECT_EQ(SaveVault::GetInt("Cash"), 42);
    EXPECT_EQ(SaveVault::GetFloat("Volume"), 0.25f);
    EXPECT_EQ(SaveVault::GetString("Name"), "Ann");
}

// Only the int, float and string getters take values over. An int of the same name is neither read
// nor removed by the long and bool getters.
TEST_F(SaveVaultTest, LongAndBoolDoNotConsultTheEngineStore) {
    Engine::KeyValueStore::SetInt("L", 5);
    Engine::KeyValueStore::SetInt("B", 1);
    EXPECT_EQ(SaveVault::GetLong("L"), 0);
    EXPECT_FALSE(SaveVault::GetBool("B"));
    EXPECT_TRUE(Engine::KeyValueStore::HasKey("L"));
    EXPECT_TRUE(Engine::KeyValueStore::HasKey("B"));
}

// GetString is the one getter that accepts the other types, and it gives the same text the file
// would hold, so false reads "False" with a capital. The long lies outside the 32-bit range, which
// shows it is not narrowed on the way.
TEST_F(SaveVaultTest, GetStringGivesTheTextOfAnyValue) {
    SaveVault::SetInt("I", 5);
    SaveVault::SetFloat("F", 0.5f);
    SaveVault::SetBool("B", false);
    SaveVault::SetLong("L", -9000000000LL);
    EXPECT_EQ(SaveVault::GetString("I"), "5");
    EXPECT_EQ(SaveVault::GetString("F", "x"), "0.5");
    EXPECT_EQ(SaveVault::GetString("B"), "False");
    EXPECT_EQ(SaveVault::GetString("L"), "-9000000000");
}

// A held value of another type throws even when a default is passed; the default covers missing
// keys, not mismatches. An int is not widened to a long or a float either.
TEST_F(SaveVaultTest, TypedGettersRefuseOtherTypes) {
    SaveVault::SetString("S", "text");
    SaveVault::SetInt("I", 3);
    EXPECT_THROW(SaveVault::GetInt("S"), SaveVaultTypeError);
    EXPECT_THROW(SaveVault::GetInt("S", 1), SaveVaultTypeError);
    EXPECT_THROW(SaveVault::GetFloat("I"), SaveVaultTypeError);
    EXPECT_THROW(SaveVault::GetLong("I", 4), SaveVaultTypeError);
    EXPECT_THROW(SaveVault::GetBool("I"), SaveVaultTypeError);
    // The refused reads, including those with a default, have left both values in place.
    EXPECT_EQ(SaveVault::GetString("S"), "text");
    EXPECT_EQ(SaveVault::GetInt("I"), 3);
}

TEST_F(SaveVaultTest, TheNonThrowingReadsGiveNothingForAnotherTypeAndWarnOncePerKey) {
    SaveVault::SetString("S", "text");
    SaveVault::SetInt("I", 3);
    // Three rounds of four reads make twelve mismatches, but they touch just two keys, S and I, so
    // two warnings are expected below. The type that was asked for makes no difference to the
    // count.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SaveVault::TryGetInt("S", 1), std::nullopt);
        EXPECT_EQ(SaveVault::TryGetFloat("I", 1), std::nullopt);
        EXPECT_EQ(SaveVault::TryGetLong("I", 1), std::nullopt);
        EXPECT_EQ(SaveVault::TryGetBool("S", true), std::nullopt);
    }
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 2u) << "one line per key, not per read";
    EXPECT_EQ(SaveVault::GetString("S"), "text");
    EXPECT_EQ(SaveVault::TryGetInt("I", 9), 3);
    // Missing keys read as the getters with a default do: the default is stored.
    EXPECT_EQ(SaveVault::TryGetBool("B", true), true);
    EXPECT_TRUE(SaveVault::GetBool("B"));
    // A new value under the key may be wrong again, and is reported again.
    SaveVault::SetString("S", "other");
    // SetString gave the key a new value, which clears its "already reported" state, so this
    // mismatch adds the third warning.
    EXPECT_EQ(SaveVault::TryGetInt("S", 1), std::nullopt);
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 3u);
}

// Setters do not check the old type. The key keeps a single record, and its type name changes
// along with the value.
TEST_F(SaveVaultTest, ASetReplacesAValueOfAnyType) {
    SaveVault::SetString("K", "text");
    SaveVault::SetBool("K", true);
    EXPECT_TRUE(SaveVault::GetBool("K"));
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(Read(Plain()), "K : True : System.Boolean");
}

TEST_F(SaveVaultTest, ExtremeValuesRoundTrip) {
    SaveVault::SetInt("imin", std::numeric_limits<int32_t>::min());
    SaveVault::SetInt("imax", std::numeric_limits<int32_t>::max());
    SaveVault::SetLong("lmin", std::numeric_limits<int64_t>::min());
    SaveVault::SetLong("lmax", std::numeric_limits<int64_t>::max());
    // With seven digits the largest float is written as 3.402823E+38, slightly below the real
    // maximum, so it parses back as a finite number and does not overflow.
    SaveVault::SetFloat("fmax", std::numeric_limits<float>::max());
    SaveVault::SetFloat("fneg", -1.5e-20f);
    SaveVault::SetFloat("finf", std::numeric_limits<float>::infinity());
    SaveVault::SetFloat("fnan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_TRUE(SaveVault::Flush());
    Reload();
    EXPECT_EQ(SaveVault::GetInt("imin"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(SaveVault::GetInt("imax"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SaveVault::GetLong("lmin"), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(SaveVault::GetLong("lmax"), std::numeric_limits<int64_t>::max());
    // Seven significant digits: close, not always exact.
    EXPECT_FLOAT_EQ(SaveVault::GetFloat("fmax"), 3.402823e38f);
    EXPECT_FLOAT_EQ(SaveVault::GetFloat("fneg"), -1.5e-20f);
    EXPECT_EQ(SaveVault::GetFloat("finf"), std::numeric_limits<float>::infinity());
    // NaN compares unequal to itself, so an equality check would fail even after a correct round
    // trip.
    EXPECT_TRUE(std::isnan(SaveVault::GetFloat("fnan")));
}

// Seven significant digits decide between the two notations: 1234567 fits and stays plain, while
// 123456789 becomes 1.234568E+08. At the small end 0.0001 is plain and 0.00001 turns into 1E-05.
// The exponent has a sign and at least two digits. Zero keeps its sign, which is why storing -0
// over 0 counts as a change.
TEST(SaveVaultFormat, FloatsUseTheGeneralFormatWithSevenDigits) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.5f, "0.5"},           {3.14159265f, "3.141593"},
        {1e10f, "1E+10"},        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},     {123456789.0f, "1.234568E+08"},
        {1234567.0f, "1234567"}, {100.0f, "100"},
        {-2.25f, "-2.25"},       {0.0f, "0"},
        {-0.0f, "-0"},           {1.0f / 3.0f, "0.3333333"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(SaveVaultFormat::FormatFloat(value), text) << text;
}

// The whole text has to be a value of the named type; trailing characters, an empty number or a
// number out of range make it unreadable.
TEST(SaveVaultFormat, ParsesValuesStrictly) {
    struct Case {
        const char* text;
        const char* type;
        bool readable;
    };
    // 2147483648 is one above the 32-bit maximum, so it fails as Int32 and passes as Int64. Floats
    // accept a comma for the point but not two points, and 1E+99 is beyond a float. Booleans
    // ignore case. The last entry is a good number under an unsupported type, and that alone makes
    // it unreadable.
    const Case cases[] = {
        {"12", "System.Int32", true},          {"-12", "System.Int32", true},
        {"+12", "System.Int32", true},         {"12a", "System.Int32", false},
        {"", "System.Int32", false},           {"1.0", "System.Int32", false},
        {"2147483648", "System.Int32", false}, {"2147483648", "System.Int64", true},
        {"--1", "System.Int64", false},        {"0.5", "System.Single", true},
        {"0,5", "System.Single", true},        {"1,5E+10", "System.Single", true},
        {"1.2.3", "System.Single", false},     {"abc", "System.Single", false},
        {"1E+99", "System.Single", false},     {"true", "System.Boolean", true},
        {"FALSE", "System.Boolean", true},     {"yes", "System.Boolean", false},
        {"anything", "System.String", true},   {"1", "System.Decimal", false},
    };
    for (const auto& c : cases) {
        const auto value = SaveVaultFormat::ParseValue(c.text, c.type);
        // ParseValue does not fail by throwing or by an empty result: it returns the
        // SaveVaultUnreadable alternative of the value variant, so that is what tells the two
        // outcomes apart.
        EXPECT_EQ(!std::holds_alternative<SaveVaultUnreadable>(value), c.readable)
            << c.text << " as " << c.type;
    }
    float f = 0;
    ASSERT_TRUE(SaveVaultFormat::ParseFloat("0,25", f));
    EXPECT_EQ(f, 0.25f);
}

// A numpunct with a decimal comma, as a device under a German or French locale would use.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

TEST_F(SaveVaultTest, FloatsAreWrittenWithAPointUnderACommaLocale) {
    // The locale object takes ownership of the facet, so the bare new is released with it. This
    // locale has no name, so making it global changes C++ streams created afterwards but not the C
    // library's locale. The next test covers the C side with setlocale.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    SaveVault::SetFloat("F", 0.5f);
    ASSERT_TRUE(SaveVault::Flush());
    std::locale::global(previous);
    EXPECT_EQ(Read(Plain()), "F : 0.5 : System.Single");
}

TEST_F(SaveVaultTest, FloatsSurviveASystemLocaleWithADecimalComma) {
    const char* found = nullptr;
    // The same locale is spelled differently from system to system, hence the pairs of names.
    // setlocale returns null and changes nothing for a name that is not installed, so the loop
    // stops at the first one that took effect.
    for (const char* name :
         {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "ru_RU.UTF-8", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            found = name;
            break;
        }
    if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Records how printf writes 0.5 under the chosen locale. Checked further down, it proves the
    // locale really had a decimal comma, without which the test would pass for no reason.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    SaveVault::SetFloat("F", 0.5f);
    ASSERT_TRUE(SaveVault::Flush());
    Reload();
    // Read while the comma locale is still active, since parsing "0.5" can go wrong there just as
    // writing can.
    const float read = SaveVault::GetFloat("F");
    // The locale belongs to the whole process, so it is put back before the checks and before
    // other tests run.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_STREQ(probe, "0,5") << found;
    EXPECT_EQ(Read(Plain()), "F : 0.5 : System.Single");
    EXPECT_EQ(read, 0.5f);
}

// Files with a decimal comma must stay readable, with an exponent too: 2,5E+10 is 25 billion. The
// comma needs no escape, as it is not a separator.
TEST_F(SaveVaultTest, ReadsFloatsWrittenWithADecimalComma) {
    Write(Plain(), "F : 0,5 : System.Single ; G : 2,5E+10 : System.Single");
    EXPECT_EQ(SaveVault::GetFloat("F"), 0.5f);
    EXPECT_EQ(SaveVault::GetFloat("G"), 2.5e10f);
}

TEST_F(SaveVaultTest, EncryptionMovesTheSaveBetweenTheTwoFiles) {
    Write(Plain(), "Old : 1 : System.Int32");
    SaveVault::EnableEncryption(true);
    // Choosing the other form does not mark the table changed by itself. The SetInt that follows
    // is what makes the flush write.
    EXPECT_FALSE(SaveVault::hashTableChanged());
    SaveVault::SetInt("New", 2);
    ASSERT_TRUE(SaveVault::Flush());
    // After a successful flush only the file of the chosen form remains. A leftover would matter,
    // because an enciphered file wins over a plain one at the next load.
    EXPECT_FALSE(Engine::FileExists(Plain()));
    const auto deciphered = SaveVaultCipher::Decipher(Read(Secure()), Key());
    ASSERT_TRUE(deciphered);
    SaveVaultTable table;
    // Reads the file through the cipher and the format directly, so that a mistake the store makes
    // the same way in both directions cannot hide. Both records must be there, the one loaded from
    // the plain file and the new one.
    SaveVaultFormat::Deserialize(*deciphered, table);
    EXPECT_EQ(table.size(), 2u);

    SaveVault::EnableEncryption(false);
    SaveVault::SetInt("New", 3);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_FALSE(Engine::FileExists(Secure()));
    Reload();
    EXPECT_EQ(SaveVault::GetInt("Old"), 1);
    EXPECT_EQ(SaveVault::GetInt("New"), 3);
}

// With no key set, added or deleted since the load, Flush succeeds without writing, even though
// the other form was chosen; the save stays plain for now. Reading a held key with a default is no
// change either, as the default is not used.
TEST_F(SaveVaultTest, NothingIsWrittenWhileUnchanged) {
    Write(Plain(), "A : 1 : System.Int32");
    SaveVault::EnableEncryption(true);
    EXPECT_EQ(SaveVault::GetInt("A", 5), 1);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_TRUE(Engine::FileExists(Plain()));
    EXPECT_FALSE(Engine::FileExists(Secure()));
}

// A Flush that writes replaces the file, so a marker put in its place shows whether it wrote.
constexpr const char* NotRewritten = "not rewritten";

TEST_F(SaveVaultTest, AFlushWithNothingChangedSinceTheLastOneWritesNothing) {
    // The round starts with a reset, so the enciphered run does not inherit the plain run's table.
    // Its first flush also replaces the plain file the first round left.
    for (const bool encrypted : {false, true}) {
        Reload();
        SaveVault::EnableEncryption(encrypted);
        const std::string file = encrypted ? Secure() : Plain();
        SaveVault::SetInt("A", 1);
        ASSERT_TRUE(SaveVault::Flush());
        // Overwrites the save behind the store's back. The store goes by what it remembers of its
        // last flush and does not compare with the disk, so the marker survives as long as nothing
        // is written.
        Write(file, NotRewritten);
        // Quitting flushes once per manager.
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(SaveVault::Flush());
        EXPECT_EQ(Read(file), NotRewritten) << "encrypted " << encrypted;
        // The changed flag stays true after a successful flush. It tells that the table was
        // changed in this run, not that there is something left to write, so it cannot be used to
        // decide whether a flush is due.
        EXPECT_TRUE(SaveVault::hashTableChanged());

        SaveVault::SetInt("A", 2);
        ASSERT_TRUE(SaveVault::Flush());
        // The form is not chosen again after this reset. Loading finds the enciphered file by
        // itself; the switch decides what Flush writes.
        Reload();
        EXPECT_EQ(SaveVault::GetInt("A"), 2) << "encrypted " << encrypted;
    }
}

// A start that reads the save and stores the values it already holds writes nothing at the quit;
// a file in the other form, beside another save, or damaged is written at the first Flush.
TEST_F(SaveVaultTest, AFileReadCleanlyAtTheStartIsNotWrittenAgainUnchanged) {
    struct Case {
        const char* what;
        bool enciphered;    // the form the file is in
        bool encryptNow;    // the form chosen in this run
        const char* beside; // another save file beside it, or nullptr
        const char* extra;  // a line added to the file
        // Whether the flush of the second run is expected to write, although that run stores just
        // the values already held.
        bool writes;
    };
    const std::vector<Case> cases = {
        {"plain, unchanged", false, false, nullptr, nullptr, false},
        {"enciphered, unchanged", true, true, nullptr, nullptr, false},
        {"plain, enciphering now", false, true, nullptr, nullptr, true},
        {"enciphered, plain now", true, false, nullptr, nullptr, true},
        {"enciphered with a plain file beside", true, true, "QASettings.ini", nullptr, true},
        {"plain with a damaged record", false, false, nullptr, "broken", true},
    };
    for (const auto& c : cases) {
        // Resets before the files go, so that the table of the previous case cannot be written
        // into this one.
        Reload();
        fs::remove(Plain());
        fs::remove(Secure());
        SaveVault::EnableEncryption(c.enciphered);
        SaveVault::SetInt("A", 1);
        SaveVault::SetString("S", "s");
        ASSERT_TRUE(SaveVault::Flush());
        const std::string file = c.enciphered ? Secure() : Plain();
        // Appends a record with a single part where three are needed. The good records still load,
        // but the file no longer matches the table, so it has to be written again.
        if (c.extra) Write(file, Read(file) + SaveVaultFormat::PARAMETERS_SEPERATOR + c.extra);
        if (c.beside) Write(data.File(c.beside), "B : 2 : System.Int32");
        // Taken after the file was altered, so a later difference comes from the second run and
        // not from the setup.
        const std::string before = Read(file);

        Reload();
        SaveVault::EnableEncryption(c.encryptNow);
        // Storing an equal value does mark the table as touched, and that is enough for a flush to
        // go on and compare form and condition of the file. Without these calls the cases that
        // change the form would write nothing.
        SaveVault::SetInt("A", 1);
        SaveVault::SetString("S", "s");
        ASSERT_TRUE(SaveVault::Flush()) << c.what;
        const std::string target = c.encryptNow ? Secure() : Plain();
        const bool written = !Engine::FileExists(file) || Read(file) != before || target != file;
        EXPECT_EQ(written, c.writes) << c.what;
        Reload();
        SaveVault::EnableEncryption(c.encryptNow);
        EXPECT_EQ(SaveVault::GetInt("A"), 1) << c.what;
        EXPECT_EQ(SaveVault::GetString("S", ""), "s") << c.what;
    }
}

// Runs one action between two flushes and uses a marker file to see whether the second one wrote.
TEST_F(SaveVaultTest, WhatMakesTheNextFlushWrite) {
    struct Case {
        const char* what;
        std::function<void()> act;
        bool writes;
    };
    // Setters compare type and value with what is held, so the same int is no change but the same
    // number as a long is. Setting 2 and then 1 again still writes, since each step was a change
    // and the result is not compared with the file. Negative zero equals zero in a float
    // comparison yet has its own text, so it counts. Deletes count even when the key is missing.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"reading held keys", [] { (void)SaveVault::GetInt("A", 9), (void)SaveVault::GetString("S"); },
         false},
        {"reading a missing key without a default", [] { (void)SaveVault::GetInt("Missing"); }, false},
        {"the same int", [] { SaveVault::SetInt("A", 1); }, false},
        {"the same string", [] { SaveVault::SetString("S", "s"); }, false},
        {"the same float", [] { SaveVault::SetFloat("F", 0.0f); }, false},
        {"the same encryption", [] { SaveVault::EnableEncryption(false); }, false},
        {"another int", [] { SaveVault::SetInt("A", 2); }, true},
        {"the same number as another type", [] { SaveVault::SetLong("A", 1); }, true},
        {"the same number as a string", [] { SaveVault::SetString("A", "1"); }, true},
        {"negative zero", [] { SaveVault::SetFloat("F", -0.0f); }, true},
        {"a value set and set back", [] { SaveVault::SetInt("A", 2), SaveVault::SetInt("A", 1); }, true},
        {"a new key", [] { SaveVault::SetBool("B", true); }, true},
        {"a default added by a getter", [] { (void)SaveVault::GetInt("New", 3); }, true},
        {"a key taken over from the engine's store", [] { (void)SaveVault::GetInt("Engine"); }, true},
        {"deleting a held key", [] { SaveVault::DeleteKey("A"); }, true},
        {"deleting a missing key", [] { SaveVault::DeleteKey("Missing"); }, true},
        {"deleting everything", [] { SaveVault::DeleteAll(); }, true},
        {"another encryption", [] { SaveVault::EnableEncryption(true); }, true},
    };
    for (const auto& c : cases) {
        Reload();
        fs::remove(Plain());
        fs::remove(Secure());
        // Stored again for each case, because reading the key moves it out of the engine's store.
        // The last read of it would otherwise leave later cases without it.
        Engine::KeyValueStore::SetInt("Engine", 5);
        SaveVault::SetInt("A", 1);
        SaveVault::SetString("S", "s");
        SaveVault::SetFloat("F", 0.0f);
        ASSERT_TRUE(SaveVault::Flush());
        Write(Plain(), NotRewritten);
        c.act();
        ASSERT_TRUE(SaveVault::Flush()) << c.what;
        if (!c.writes) {
            EXPECT_EQ(Read(Plain()), NotRewritten) << c.what;
            continue;
        }
        // Written whole: what the file holds is the table.
        const bool encrypted = SaveVault::securityModeEnabled();
        // Either way the marker must be gone: replaced by the new plain text, or removed once the
        // enciphered file was written.
        EXPECT_EQ(Engine::FileExists(Plain()), !encrypted) << c.what;
        // Compares key, type and text of the records before and after a reload. The lists are
        // compared in order, so Records() has to give the same order for a loaded table as for the
        // one that was written.
        std::vector<std::string> expected;
        for (const auto& r : SaveVault::Records())
            expected.push_back(r.key + " " + r.typeName + " " + r.valueText);
        Reload();
        std::vector<std::string> loaded;
        for (const auto& r : SaveVault::Records())
            loaded.push_back(r.key + " " + r.typeName + " " + r.valueText);
        EXPECT_EQ(loaded, expected) << c.what;
    }
}

TEST_F(SaveVaultTest, AFailedFlushIsNotCompleteSoTheNextOneWrites) {
    SaveVault::SetInt("A", 1);
    ASSERT_TRUE(SaveVault::Flush());
    SaveVault::SetInt("A", 2);
    // A folder where the file should go makes the write fail.
    fs::remove(Plain());
    // The new file is put in place by a rename, and a rename cannot replace a folder with a file.
    // This makes the write fail without depending on permissions.
    fs::create_directories(Plain());
    EXPECT_FALSE(SaveVault::Flush());
    // The second failure is the point: had the first been remembered as done, this call would
    // return true with the value 2 still unsaved.
    EXPECT_FALSE(SaveVault::Flush());
    fs::remove(Plain());
    // No setter runs in between, so this write rests on the change still pending from before the
    // failures.
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(Read(Plain()), "A : 2 : System.Int32");
    // Now complete: the next one has nothing to do.
    Write(Plain(), NotRewritten);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(Read(Plain()), NotRewritten);
}

// A delete marks the table changed without looking whether the key was there, so even an untouched
// store writes a file, here an empty one.
TEST_F(SaveVaultTest, DeletingMarksTheTableChangedEvenForAMissingKey) {
    SaveVault::DeleteKey("absent");
    EXPECT_TRUE(SaveVault::hashTableChanged());
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_TRUE(Engine::FileExists(Plain()));
    SaveVault::SetInt("A", 1);
    SaveVault::SetInt("B", 2);
    SaveVault::DeleteKey("A");
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(Read(Plain()), "B : 2 : System.Int32");
}

// The enciphered file is preferred although encryption was not switched on in this run. The files
// on disk decide what is loaded.
TEST_F(SaveVaultTest, TheEncipheredFileWinsWhenBothExist) {
    Write(Plain(), "Where : plain : System.String");
    Write(Secure(), SaveVaultCipher::Encipher("Where : secure : System.String", Key()));
    EXPECT_EQ(SaveVault::GetString("Where"), "secure");
}

// Left in place, the line end would become part of the last type name, and "System.Int32" followed
// by CR and LF is not a known type. In an enciphered save the line end is inside the text, so it
// has to be dropped after deciphering.
TEST_F(SaveVaultTest, ALineEndAtTheEndIsIgnored) {
    Write(Plain(), "A : x : System.String ; B : 2 : System.Int32\r\n");
    EXPECT_EQ(SaveVault::GetString("A"), "x");
    EXPECT_EQ(SaveVault::GetInt("B"), 2);
    Reload();
    Write(Secure(), SaveVaultCipher::Encipher("C : 3 : System.Int32\r\n", Key()));
    EXPECT_EQ(SaveVault::GetInt("C"), 3);
}

// The build kind picks both file names, so a debug build does not find a release build's save in
// the same folder, and the reverse.
TEST_F(SaveVaultTest, DebugBuildsUseTheirOwnFileNames) {
    Engine::Application::SetDebugBuild(true);
    SaveVault::SetInt("A", 1);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(SaveVault::fileName(), data.Path() + "/SaveVault.txt");
    EXPECT_EQ(SaveVault::secureFileName(), data.Path() + "/AdvancedSaveVault.txt");
    EXPECT_TRUE(Engine::FileExists(data.File("SaveVault.txt")));
    EXPECT_FALSE(Engine::FileExists(Plain()));
}

// Both levels, "new" and "folder", are missing, so creating just the last one would not be enough.
TEST_F(SaveVaultTest, FlushCreatesAMissingDataFolder) {
    Engine::Application::SetPersistentDataPath(data.Path() + "/new/folder");
    SaveVault::SetInt("A", 1);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_TRUE(Engine::FileExists(data.Path() + "/new/folder/QASettings.ini"));
}

TEST_F(SaveVaultTest, AnUnsupportedTypeIsKeptAsItWas) {
    // The value in the file is 1\:2, with the colon escaped. It is unescaped to 1:2 when loaded
    // and has to be escaped again when written, or the record would gain a fourth part.
    Write(Plain(), "Odd : 1\\:2 : System.Decimal ; A : 1 : System.Int32");
    EXPECT_TRUE(SaveVault::HasKey("Odd"));
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Error, "Unsupported type: System.Decimal"));
    EXPECT_EQ(SaveVault::GetString("Odd"), std::nullopt);
    EXPECT_EQ(SaveVault::GetString("Odd", "d"), "d");
    // A default is returned for an unreadable value but not stored, unlike for a missing key: the
    // next read without a default gives 0 and not 4. Storing it would destroy a value that another
    // build may understand.
    EXPECT_EQ(SaveVault::GetInt("Odd", 4), 4);
    EXPECT_EQ(SaveVault::GetInt("Odd"), 0);
    // Changing another key forces the whole table to be written, the odd record included.
    SaveVault::SetInt("A", 2);
    ASSERT_TRUE(SaveVault::Flush());
    Reload();
    SaveVaultTable table;
    SaveVaultFormat::Deserialize(Read(Plain()), table);
    EXPECT_EQ(table.at("Odd"), SaveVaultValue(SaveVaultUnreadable{"1:2", "System.Decimal"}));
    EXPECT_EQ(SaveVault::GetInt("A"), 2);
}

TEST_F(SaveVaultTest, AValueThatDoesNotParseIsKeptAsItWas) {
    Write(Plain(), "Cash : 12abc : System.Int32");
    // The key is held but has no usable int, so the caller gets the default and the original text
    // stays in the table.
    EXPECT_EQ(SaveVault::GetInt("Cash", 5), 5);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning,
                              "SaveVault::Deserialize() value does not parse as System.Int32: Cash"));
    SaveVault::SetInt("Other", 1);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_NE(Read(Plain()).find("Cash : 12abc : System.Int32"), std::string::npos);
    // An explicit set does replace the unreadable text. Keeping it applies to reads and flushes
    // alone.
    SaveVault::SetInt("Cash", 7);
    EXPECT_EQ(SaveVault::GetInt("Cash"), 7);
}

// A fourth part costs a warning, not the record: key, value and type are taken from the first
// three.
TEST_F(SaveVaultTest, ExtraPartsAreReportedAndIgnored) {
    Write(Plain(), "A : 1 : System.Int32 : extra");
    EXPECT_EQ(SaveVault::GetInt("A"), 1);
    EXPECT_TRUE(
        log->Contains(Engine::LogLevel::Warning, "SaveVault::Deserialize() parameterContent has 4 elements"));
}

// B has two parts and C has one, so neither gives a value with a type, and both are left out of
// the table. The next write would lose them for good, which is why the file is first copied whole.
TEST_F(SaveVaultTest, ARecordWithTooFewPartsIsSkippedAndTheFileCopied) {
    const std::string text = "A : 1 : System.Int32 ; B : 2 ; C";
    Write(Plain(), text);
    EXPECT_EQ(SaveVault::GetInt("A"), 1);
    EXPECT_FALSE(SaveVault::HasKey("B"));
    EXPECT_FALSE(SaveVault::HasKey("C"));
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning,
                              "SaveVault::Deserialize() skipping a damaged record with 2 elements"));
    const auto copies = Siblings("QASettings.ini.damaged-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(Read(copies[0]), text);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, std::string(SaveVault::DamagedLog) + copies[0]));
    // A second start with the same file keeps no second copy.
    Reload();
    // Serves only to trigger the load. The file has not changed since the first load, so the copy
    // already there is enough.
    SaveVault::HasKey("A");
    EXPECT_EQ(Siblings("QASettings.ini.damaged-").size(), 1u);
}

TEST_F(SaveVaultTest, ATypeNameThatCouldNotBeWrittenBackIsADamagedRecord) {
    // A separator, or a line end that would be dropped if the record were written last.
    Write(Plain(), "A : 1 : Odd;Type ; B : 2 : Odd\n ; D : 4 : Odd\r ; C : 3 : System.Int32");
    // C stands last on purpose. A line end at the very end of the file is dropped before parsing,
    // so D placed there would pass as a good record.
    EXPECT_EQ(SaveVault::GetInt("C"), 3);
    for (const char* key : {"A", "B", "D"})
        EXPECT_FALSE(SaveVault::HasKey(key)) << key;
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 4u); // three records, and the copy kept
    EXPECT_TRUE(
        log->Contains(Engine::LogLevel::Warning, std::string(SaveVaultFormat::BadTypeNameLog) + "Odd;Type"));
    EXPECT_EQ(Siblings("QASettings.ini.damaged-").size(), 1u);
}

// The later record replaces value and type together, so the key ends up a string although it began
// as an int.
TEST_F(SaveVaultTest, TheLaterOfTwoRecordsWithOneKeyWins) {
    Write(Plain(), "A : 1 : System.Int32 ; A : two : System.String");
    EXPECT_EQ(SaveVault::GetString("A"), "two");
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning,
                              "SaveVault::Deserialize() duplicate key, the later record wins: A"));
}

TEST_F(SaveVaultTest, AnotherDevicesFileIsKeptAsideAndTheGameStartsEmpty) {
    // The first four characters, "zzzz" against "test", differ, and so do the keys.
    const std::string foreign = SaveVaultCipher::Encipher("Cash : 500 : System.Int32", Key("zzzz-other"));
    Write(Secure(), foreign);
    EXPECT_FALSE(SaveVault::HasKey("Cash"));
    EXPECT_TRUE(SaveVault::Records().empty());
    const auto kept = Siblings("AdvancedQASettings.ini.unreadable-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, std::string(SaveVault::UnreadableLog) + kept[0]));
    // Saving now writes a new enciphered file under the usual name. The kept one has its own name,
    // so its bytes must be the same afterwards.
    SaveVault::EnableEncryption(true);
    SaveVault::SetInt("Cash", 1);
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(Read(kept[0]), foreign);
    // The kept file still opens with the key of the device that wrote it.
    EXPECT_EQ(SaveVaultCipher::Decipher(Read(kept[0]), Key("zzzz-other")), "Cash : 500 : System.Int32");
}

TEST_F(SaveVaultTest, WithoutThePasswordSettingAnEncipheredSaveIsNeitherReadNorReplaced) {
    const std::string save = SaveVaultCipher::Encipher("Cash : 500 : System.Int32", Key());
    Write(Secure(), save);
    // A damaged Application file in the content leaves the key without its password.
    TestSupport::TempDir content;
    // Valid JSON without the setting, so the loaded settings have no password. Content root and
    // settings have to change before the first access, or the store would load the save with the
    // full key.
    Write(content.File("Application.json"), "{}");
    Engine::Resources::SetContentRoot(content.Path());
    Engine::Application::LoadSettings();
    EXPECT_FALSE(SaveVault::HasKey("Cash"));
    // Both forms have to refuse. A plain flush would otherwise succeed and then remove the
    // enciphered file, which is still good and merely cannot be opened right now.
    for (const bool encrypted : {true, false}) {
        SaveVault::EnableEncryption(encrypted);
        SaveVault::SetInt("Cash", 1);
        EXPECT_FALSE(SaveVault::Flush()) << encrypted;
        EXPECT_EQ(Read(Secure()), save) << encrypted;
        EXPECT_FALSE(fs::exists(Plain())) << encrypted;
    }
    // One error in total, although the save was held back at the load and at both flushes.
    EXPECT_EQ(log->Texts(Engine::LogLevel::Error),
              std::vector<std::string>{std::string(SaveVault::HeldUnreadableLog) + Secure()});
    // With the content mended the profile is there as it was.
    Engine::Resources::SetContentRoot(TestSupport::ContentDir());
    Engine::Application::LoadSettings();
    // The store remembers that it holds an unreadable save, so mending the settings is not enough;
    // it takes a reset, as a new start would, to read the file again.
    Reload();
    EXPECT_EQ(SaveVault::GetInt("Cash"), 500);
}

// A save that does not open with this device's key is tried with the key of the old shared
// identifier before it is given up as unreadable.
TEST_F(SaveVaultTest, ASaveMadeUnderTheOldSharedIdentifierIsReadOnceAndEncipheredAgainUnderThisDevices) {
    const std::string old = SaveVaultCipher::Encipher("Cash : 500 : System.Int32", Key("unknown-device"));
    Write(Secure(), old);
    EXPECT_EQ(SaveVault::GetInt("Cash"), 500);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Info, SaveVault::LegacyKeyLog));
    EXPECT_TRUE(Siblings("AdvancedQASettings.ini.unreadable-").empty());
    // Nothing is written before the next save: the old file stays readable until then.
    EXPECT_EQ(Read(Secure()), old);
    SaveVault::EnableEncryption(true);
    // No key was set or deleted here, yet the flush writes. Having loaded with the old key is
    // reason enough, unlike a mere change of form, and it moves the save to this device's key.
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(SaveVaultCipher::Decipher(Read(Secure()), Key()), "Cash : 500 : System.Int32");
    Reload();
    EXPECT_EQ(SaveVault::GetInt("Cash"), 500);
}

TEST_F(SaveVaultTest, DamagedEncipheredTextIsKeptAside) {
    // The texts fail at different stages. The first has characters outside Base64, "QUJD" decodes
    // to three bytes, which is no whole DES block, and "====" is nothing but padding. The two of
    // twelve characters with one "=" give eight bytes, a whole block, so they get as far as
    // deciphering.
    for (const std::string damaged : {"not base64 !", "QUJD", "QUJDREVGR0g=", "====", "AAAAAAAAAAA="}) {
        Reload();
        // Empties the folder, so that the count of one below belongs to this text and not to an
        // earlier round.
        fs::remove_all(data.Path());
        fs::create_directories(data.Path());
        Write(Secure(), damaged);
        EXPECT_TRUE(SaveVault::Records().empty()) << damaged;
        EXPECT_EQ(Siblings("AdvancedQASettings.ini.unreadable-").size(), 1u) << damaged;
    }
}

// With no readable enciphered save the plain file is used after all. The warning names it, because
// its values may be older than those in the file that failed.
TEST_F(SaveVaultTest, AnUnreadableEncipheredFileFallsBackToThePlainOne) {
    Write(Secure(), "garbage");
    Write(Plain(), "A : 1 : System.Int32");
    EXPECT_EQ(SaveVault::GetInt("A"), 1);
    EXPECT_TRUE(log->Contains(Engine::LogLevel::Warning, std::string(SaveVault::PlainFallbackLog) + Plain()));
}

TEST_F(SaveVaultTest, AFailedFlushKeepsTheLastSaveAndTheChanges) {
    SaveVault::EnableEncryption(true);
    SaveVault::SetInt("A", 1);
    ASSERT_TRUE(SaveVault::Flush());
    // The enciphered file may be removed only after the plain one is in place. Here that write
    // fails, so the last good save has to stay byte for byte.
    const std::string lastGood = Read(Secure());
    // A folder where the plain file should go makes every write of it fail.
    fs::create_directories(Plain());
    SaveVault::EnableEncryption(false);
    SaveVault::SetInt("A", 2);
    EXPECT_FALSE(SaveVault::Flush());
    ASSERT_EQ(log->Texts(Engine::LogLevel::Warning).size(), 1u);
    // Compares only the start of the line, as the reason for the failure follows in brackets after
    // the path.
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning)[0].rfind(
                  "SaveVault::Flush() opening file for writing failed: " + Plain(), 0),
              0u);
    EXPECT_EQ(Read(Secure()), lastGood);
    EXPECT_TRUE(SaveVault::hashTableChanged());
    EXPECT_EQ(SaveVault::GetInt("A"), 2);
    // Once the obstacle is gone the next Flush succeeds.
    fs::remove(Plain());
    EXPECT_TRUE(SaveVault::Flush());
    EXPECT_FALSE(Engine::FileExists(Secure()));
    EXPECT_EQ(Read(Plain()), "A : 2 : System.Int32");
}

TEST_F(SaveVaultTest, BytesThatAreNotUtf8LoadAgainInBothModes) {
    // Latin-1 text, a lone continuation byte, a cut multi-byte sequence, a surrogate.
    const std::string value = std::string("caf\xe9 \x80 \xe2\x82 \xed\xa0\x80", 13);
    const std::string key = std::string("n\xff", 2);
    for (const bool encrypted : {false, true}) {
        Reload();
        SaveVault::EnableEncryption(encrypted);
        SaveVault::SetString(key, value);
        SaveVault::SetInt("Cash", 750);
        ASSERT_TRUE(SaveVault::Flush());
        Reload();
        EXPECT_EQ(SaveVault::GetString(key), value) << "encrypted " << encrypted;
        EXPECT_EQ(SaveVault::GetInt("Cash"), 750) << "encrypted " << encrypted;
        // Text that is not UTF-8 is also what a wrong key tends to produce. A save that holds such
        // bytes must not be taken for another device's, so UTF-8 alone cannot decide whether a key
        // was right.
        EXPECT_TRUE(Siblings("AdvancedQASettings.ini.unreadable-").empty()) << "encrypted " << encrypted;
    }
}

TEST_F(SaveVaultTest, AnEncipheredSaveThatIsNotUtf8KeepsARecordOfAnUnknownType) {
    // A record this build cannot read (a later version's type) is written back as it was, and must
    // load again even when it is the only one and not UTF-8.
    Write(Plain(), std::string("N\xff : 1 : System.Decimal"));
    SaveVault::EnableEncryption(true);
    // Deleting a key that is not there leaves the table as it is but marks it changed, so the
    // flush writes the one odd record in enciphered form.
    SaveVault::DeleteKey("nothing");
    ASSERT_TRUE(SaveVault::Flush());
    Reload();
    const auto records = SaveVault::Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].key, std::string("N\xff"));
    EXPECT_EQ(records[0].typeName, "System.Decimal");
}

TEST_F(SaveVaultTest, AForeignKeyThatHappensToPassThePaddingIsStillRefused) {
    // Find a foreign key whose deciphering passes the padding check and yields bytes that are not
    // UTF-8, as one key in a few hundred does.
    const std::string text = "Cash : 500 : System.Int32 ; Name : x : System.String";
    const std::string file = SaveVaultCipher::Encipher(text, Key("aaaa-zzzz"));
    std::string device;
    // Only the first four characters of the device identifier make the key.
    for (int n = 0; n < 36 * 36 * 36 * 36 && device.empty(); ++n) {
        std::string candidate;
        // Writes n as four base-36 digits, lowest first: 37 gives "1100". The loop thereby goes
        // through 36 to the fourth power, 1,679,616, different identifiers and stops at the first
        // that deciphers without an error.
        for (int d = 0, rest = n; d < 4; ++d, rest /= 36)
            candidate += "0123456789abcdefghijklmnopqrstuvwxyz"[rest % 36];
        if (SaveVaultCipher::Decipher(file, Key(candidate.c_str()))) device = candidate;
    }
    ASSERT_FALSE(device.empty());
    // The running device now has the wrong key that passes the padding, so the load has to refuse
    // the file by looking at the deciphered text itself.
    Engine::Application::SetDeviceUniqueIdentifier(device);
    Reload();
    Write(Secure(), file);
    EXPECT_TRUE(SaveVault::Records().empty());
    EXPECT_EQ(Siblings("AdvancedQASettings.ini.unreadable-").size(), 1u);
}

// Pins down the whole line: the path, the step that failed and the system's reason. The write of
// the temporary file succeeds, and only the rename meets the folder.
TEST_F(SaveVaultTest, AFailedFlushSaysWhy) {
    fs::create_directories(Plain());
    SaveVault::SetInt("A", 1);
    EXPECT_FALSE(SaveVault::Flush());
    const auto warnings = log->Texts(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0],
              std::string(SaveVault::FlushFailedLog) + Plain() + " (rename: " + std::strerror(EISDIR) + ")");
}

TEST_F(SaveVaultTest, StaleTemporaryFilesAreRemovedAtLoad) {
    Write(data.File("QASettings.ini.tmp4242-0"), "half");
    Write(data.File("QASettings.ini.tmp4242-1"), "fresh");
    // Sets the file's age back by an hour to make it count as abandoned. The other one is new and
    // may belong to a write still under way, so it must stay.
    fs::last_write_time(data.File("QASettings.ini.tmp4242-0"),
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    // The clean-up is part of the load, and asking for a key starts one.
    SaveVault::HasKey("x");
    EXPECT_FALSE(fs::exists(data.File("QASettings.ini.tmp4242-0")));
    EXPECT_TRUE(fs::exists(data.File("QASettings.ini.tmp4242-1")));
}

// Deciphering with just "test" as the device shows that the rest of the identifier has no part in
// the key.
TEST_F(SaveVaultTest, TheKeyIsThePasswordSettingAndTheDevice) {
    EXPECT_EQ(Engine::Application::Setting(SaveVault::PasswordSetting), "7kwT");
    SaveVault::EnableEncryption(true);
    SaveVault::SetString("A", "b");
    ASSERT_TRUE(SaveVault::Flush());
    EXPECT_EQ(SaveVaultCipher::Decipher(Read(Secure()), SaveVaultCipher::MakeKey("7kwT", "test")),
              "A : b : System.String");
}

// The key has eight bytes: four from the password and four from the device. A device text that is
// too short is filled up with the character 0.
TEST(SaveVaultCipher, KeyBytes) {
    const auto key = SaveVaultCipher::MakeKey("7kwT", "abcdef");
    EXPECT_EQ(std::string(key.begin(), key.end()), "7kwTabcd");
    const auto shortKey = SaveVaultCipher::MakeKey("7kwT", "ab");
    EXPECT_EQ(std::string(shortKey.begin(), shortKey.end()), "7kwTab00");
    // Characters are counted, not bytes: each two-byte letter becomes a single "?", so the four
    // taken are "?t?-" and the x is left out.
    const auto wide = SaveVaultCipher::MakeKey("7kwT", "\xC3\xA9t\xC3\xA9-x"); // "été-x"
    EXPECT_EQ(std::string(wide.begin(), wide.end()), "7kwT?t?-");
}

TEST(SaveVaultCipher, RoundTripsEveryPaddingLength) {
    const auto key = SaveVaultCipher::MakeKey("7kwT", "dev1");
    // Padding brings the text to the next multiple of 8 and adds at least one byte. Length 7 gets
    // one byte, 8 gets a whole extra block, and 17 reaches into a third block.
    for (std::size_t n = 1; n <= 17; ++n) {
        const std::string text(n, 'x');
        const auto enciphered = SaveVaultCipher::Encipher(text, key);
        // Base64 without line breaks: the file is one line of whole groups of four.
        EXPECT_EQ(enciphered.size() % 4, 0u);
        EXPECT_EQ(enciphered.find_first_of("\r\n"), std::string::npos);
        EXPECT_EQ(SaveVaultCipher::Decipher(enciphered, key), text) << n;
    }
    // Empty text is the exception to the padding rule and stays empty both ways, which the store's
    // empty save file relies on.
    EXPECT_EQ(SaveVaultCipher::Encipher("", key), "");
    EXPECT_EQ(SaveVaultCipher::Decipher("", key), "");
}

TEST(SaveVaultCipher, TextsOfAnySizeAreOneChainAndDamageIsFound) {
    // The cipher goes piece by piece; across and at the pieces' edges (3,072 bytes) and up to a
    // megabyte, far beyond any real save, the file is what one pass over the whole text gives.
    const auto key = SaveVaultCipher::MakeKey("7kwT", "dev1");
    std::string whole;
    for (int i = 0; whole.size() < 1'000'003; ++i)
        whole += "key" + std::to_string(i) + " : " + std::to_string(i * 7) + " ; ";
    // 3,072 is divisible by 8 and by 3, so a full piece is 384 whole blocks and exactly 4,096
    // Base64 characters with no "=" inside. With 3,064 and 3,071 the padding just fills the first
    // piece; with 3,072 it starts a new one.
    for (std::size_t size : {3064u, 3071u, 3072u, 3073u, 6144u, 6150u, 1'000'003u}) {
        SCOPED_TRACE(size);
        const std::string text = whole.substr(0, size);
        const auto enciphered = SaveVaultCipher::Encipher(text, key);
        EXPECT_EQ(NettleReference::Decipher(enciphered, key), text);
        EXPECT_EQ(SaveVaultCipher::Decipher(enciphered, key), text);
    }
    const std::string text = whole.substr(0, 1'000'003);
    const auto enciphered = SaveVaultCipher::Encipher(text, key);
    std::string flipped = enciphered;
    // Swaps in another character that is valid Base64, so the decoder accepts the text and the
    // damage reaches the cipher. The last block and its padding are far away and stay whole.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const auto damaged = SaveVaultCipher::Decipher(flipped, key);
    EXPECT_NE(damaged, text); // CBC garbles the damaged block and the next one only
    EXPECT_EQ(damaged, NettleReference::Decipher(flipped, key));
    std::string padded = enciphered;
    // An "=" is allowed only at the very end. With decoding done in pieces, one at the end of an
    // inner piece could otherwise pass as a regular ending.
    padded[padded.size() / 2] = '=';
    EXPECT_EQ(SaveVaultCipher::Decipher(padded, key), std::nullopt);
    EXPECT_EQ(SaveVaultCipher::Base64Decode("QUJD"), "ABC");
    EXPECT_EQ(SaveVaultCipher::Base64Decode("QUI="), "AB");
    EXPECT_EQ(SaveVaultCipher::Base64Decode("QQ=="), "A");
    // One character carries six bits, less than a byte, so three padding characters cannot be
    // right. In the next text data follows the padding.
    EXPECT_EQ(SaveVaultCipher::Base64Decode("Q==="), std::nullopt);
    EXPECT_EQ(SaveVaultCipher::Base64Decode("QU=I"), std::nullopt);
    // A million bytes make 333,334 groups of three, the last one incomplete, and four characters
    // for each give 1,333,336.
    EXPECT_EQ(SaveVaultCipher::Base64Encode(std::string(1'000'000, 'x')).size(), 1'333'336u);
}

TEST(SaveVaultCipher, MatchesAStandardDesImplementation) {
    // Known answer: 8 bytes "7kwTdev1" as key and IV, PKCS#7-padded "Cash : 5 : System.Int32".
    const auto key = SaveVaultCipher::MakeKey("7kwT", "dev1");
    // The text is 23 bytes long, so a single byte of padding fills three blocks, and 24 bytes
    // become 32 Base64 characters.
    const std::string plain = "Cash : 5 : System.Int32";
    const auto enciphered = SaveVaultCipher::Encipher(plain, key);
    // The answer OpenSSL gives for the same key, IV and text; kept here so that the check does not
    // depend on openssl being installed.
    EXPECT_EQ(enciphered, "2nL2yCnc0kzgVGxUiDEkAemkjtuXgNiV");
    EXPECT_EQ(SaveVaultCipher::Decipher("2nL2yCnc0kzgVGxUiDEkAemkjtuXgNiV", key), plain);
    // Skipping here ends the test, but the fixed answer above has been checked by then. What
    // follows repeats the comparison against the installed tool in both directions.
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
    TestSupport::TempDir dir;
    ASSERT_TRUE(Engine::WriteFileAtomically(dir.File("in.b64"), enciphered));
    // The eight key bytes in hex, as openssl wants them. The same value goes to -K and -iv, since
    // the cipher uses its key as the initial vector too.
    const std::string hex = "376b775464657631";
    // Returns the exit status and what openssl printed, with -1 if it could not be started. Its
    // error output is discarded, so the status is what tells a failed run from a good one.
    auto run = [&](const std::string& args) {
        std::string out;
        FILE* pipe = ::popen(("openssl enc " + args + " 2>/dev/null").c_str(), "r");
        if (!pipe) return std::make_pair(-1, out);
        char buffer[256];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        return std::make_pair(::pclose(pipe), out);
    };
    // OpenSSL 3 keeps single DES in its legacy provider.
    std::string providers = "-provider legacy -provider default ";
    auto [status, out] =
        run(providers + "-d -des-cbc -K " + hex + " -iv " + hex + " -base64 -A -in " + dir.File("in.b64"));
    // An openssl that does not know the provider options or lacks the legacy provider fails the
    // first attempt, so it is tried again without them. Clearing the string makes the enciphering
    // run below use the form that worked.
    if (status != 0) {
        providers.clear();
        std::tie(status, out) =
            run("-d -des-cbc -K " + hex + " -iv " + hex + " -base64 -A -in " + dir.File("in.b64"));
    }
    if (status != 0) GTEST_SKIP() << "this openssl offers no single DES";
    EXPECT_EQ(out, plain);
    ASSERT_TRUE(Engine::WriteFileAtomically(dir.File("plain.txt"), plain));
    // The other direction: openssl enciphers the same text, and the result has to match in every
    // character. That is possible because key, initial vector and padding are fixed and nothing
    // random enters.
    const auto [status2, theirs] =
        run(providers + "-e -des-cbc -K " + hex + " -iv " + hex + " -base64 -A -in " + dir.File("plain.txt"));
    ASSERT_EQ(status2, 0);
    // The tool may end its output with a line break, which the cipher's own text does not have.
    std::string trimmed = theirs;
    while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r'))
        trimmed.pop_back();
    EXPECT_EQ(trimmed, enciphered);
}

} // namespace
