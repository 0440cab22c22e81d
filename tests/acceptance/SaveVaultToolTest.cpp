// Drives the real save-file tool on a temporary data folder.
#include "framework/core/SaveVault.h"
#include "framework/core/SaveVaultCipher.h"
#include "framework/core/SaveVaultFormat.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace Orsel;

namespace {

// Gives each test its own data folder and runs the tool on it as a separate process, so state
// passes from one command to the next only through the files. Tests then judge exit codes, output
// and those files.
class SaveVaultToolTest : public ::testing::Test {
protected:
    // The folder and device options go in front of the caller's arguments, so options such as
    // --plain still come before the command word.
    TestSupport::RunResult Vault(std::vector<std::string> args) {
        std::vector<std::string> all = {"--data-dir", data.Path(), "--device-id", "tool-device"};
        all.insert(all.end(), args.begin(), args.end());
        return TestSupport::Run("savevault", all);
    }
    // A file that cannot be read marks the test as failed but does not stop it; the caller goes on
    // with whatever text was read.
    std::string Read(const std::string& name) const {
        std::string text;
        EXPECT_TRUE(Engine::ReadFile(data.File(name), text)) << name;
        return text;
    }
    // The default device is the one Vault passes. Password and device must both match the tool's,
    // or Decipher would not give back the text that was stored.
    static SaveVaultCipher::Key Key(const char* device = "tool-device") {
        return SaveVaultCipher::MakeKey("7kwT", device);
    }
    TestSupport::TempDir data;
};

TEST_F(SaveVaultToolTest, HelpNamesTheCommandsAndOptions) {
    const auto r = TestSupport::Run("savevault", {"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Only these words are looked for, so the layout and the rest of the help text may change.
    for (const char* word : {"--data-dir", "--device-id", "--development", "--plain", "--encrypted",
                             "--force", "list", "set KEY TYPE VALUE", "delete KEY"})
        EXPECT_NE(r.output.find(word), std::string::npos) << word;
}

TEST_F(SaveVaultToolTest, SetsEveryTypeAndListsThem) {
    ASSERT_EQ(Vault({"set", "Cash", "int", "-5"}).exitCode, 0);
    // The value holds both the " : " that separates fields in the file and a tab, which separates
    // columns in the listing. The listing shows the tab as a backslash and a t, so each record
    // keeps its three columns.
    ASSERT_EQ(Vault({"set", "Name", "string", "a : b\tc"}).exitCode, 0);
    // A decimal comma is accepted on input; the listing below shows the value with a point, 0.5.
    ASSERT_EQ(Vault({"set", "Ratio", "float", "0,5"}).exitCode, 0);
    ASSERT_EQ(Vault({"set", "Sound", "bool", "true"}).exitCode, 0);
    ASSERT_EQ(Vault({"set", "Big", "long", "9000000000"}).exitCode, 0);
    const auto r = Vault({"list"});
    EXPECT_EQ(r.exitCode, 0);
    // The records come out ordered by key and not in the order they were set: Cash was stored
    // first, yet Big leads.
    EXPECT_EQ(r.output, "Big\tlong\t9000000000\n"
                        "Cash\tint\t-5\n"
                        "Name\tstring\ta : b\\tc\n"
                        "Ratio\tfloat\t0.5\n"
                        "Sound\tbool\tTrue\n");
}

TEST_F(SaveVaultToolTest, DeleteRemovesAKey) {
    ASSERT_EQ(Vault({"set", "A", "int", "1"}).exitCode, 0);
    ASSERT_EQ(Vault({"set", "B", "int", "2"}).exitCode, 0);
    ASSERT_EQ(Vault({"delete", "A"}).exitCode, 0);
    EXPECT_EQ(Vault({"list"}).output, "B\tint\t2\n");
}

TEST_F(SaveVaultToolTest, FollowsTheSettingsAssetUnlessToldOtherwise) {
    // The shipped settings ask for the enciphered file.
    ASSERT_EQ(Vault({"set", "A", "int", "1"}).exitCode, 0);
    EXPECT_TRUE(Engine::FileExists(data.File("AdvancedQASettings.ini")));
    EXPECT_FALSE(Engine::FileExists(data.File("QASettings.ini")));

    // Changing the mode moves the whole table: A comes over from the enciphered file, B is added,
    // and the old file is gone, so only one save is left.
    ASSERT_EQ(Vault({"--plain", "set", "B", "int", "2"}).exitCode, 0);
    EXPECT_FALSE(Engine::FileExists(data.File("AdvancedQASettings.ini")));
    const auto plain = Read("QASettings.ini");
    // Either order of the records is accepted; only their text and the separator are fixed.
    EXPECT_TRUE(plain == "A : 1 : System.Int32 ; B : 2 : System.Int32" ||
                plain == "B : 2 : System.Int32 ; A : 1 : System.Int32")
        << plain;

    // A delete rewrites the table in the requested mode too, so the remaining A moves back to the
    // enciphered file.
    ASSERT_EQ(Vault({"--encrypted", "delete", "B"}).exitCode, 0);
    EXPECT_FALSE(Engine::FileExists(data.File("QASettings.ini")));
    EXPECT_EQ(SaveVaultCipher::Decipher(Read("AdvancedQASettings.ini"), Key()), "A : 1 : System.Int32");
}

TEST_F(SaveVaultToolTest, DevelopmentUsesTheDebugFileNames) {
    ASSERT_EQ(Vault({"--development", "--plain", "set", "A", "int", "1"}).exitCode, 0);
    EXPECT_EQ(Read("SaveVault.txt"), "A : 1 : System.Int32");
    ASSERT_EQ(Vault({"--development", "--encrypted", "set", "A", "int", "2"}).exitCode, 0);
    EXPECT_TRUE(Engine::FileExists(data.File("AdvancedSaveVault.txt")));
    EXPECT_FALSE(Engine::FileExists(data.File("SaveVault.txt")));
    EXPECT_EQ(Vault({"list"}).output, ""); // the release names hold nothing
}

TEST_F(SaveVaultToolTest, WritesWhatTheGamesStoreReads) {
    ASSERT_EQ(Vault({"set", "Cash", "int", "250"}).exitCode, 0);
    // The store in this process must get the same content folder, data folder and device as the
    // tool had, since the key depends on password and device. The reset comes after them, so that
    // GetInt loads the table from the tool's file.
    Engine::Resources::SetContentRoot(TestSupport::ContentDir());
    Engine::Application::LoadSettings();
    Engine::Application::SetPersistentDataPath(data.Path());
    Engine::Application::SetDeviceUniqueIdentifier("tool-device");
    Engine::KeyValueStore::Unload();
    SaveVault::ResetForTests();
    EXPECT_EQ(SaveVault::GetInt("Cash"), 250);
}

// Collects the full paths of the copies set aside, in no particular order. The suffix may stand
// anywhere in the name, so text after it does no harm.
std::vector<std::string> KeptCopies(const TestSupport::TempDir& data) {
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        const std::string name = entry.path().filename().string();
        if (name.find(SaveVault::UnreadableSuffix) != std::string::npos)
            kept.push_back(entry.path().string());
    }
    return kept;
}

TEST_F(SaveVaultToolTest, ListingAnotherDevicesSaveFailsAndKeepsOneCopy) {
    ASSERT_EQ(Vault({"set", "Cash", "int", "250"}).exitCode, 0);
    const std::string original = Read("AdvancedQASettings.ini");
    // Each of the three runs fails in the same way, but the later ones must not pile up further
    // copies of the same file.
    for (int run = 0; run < 3; ++run) {
        const auto r =
            TestSupport::Run("savevault", {"--data-dir", data.Path(), "--device-id", "else", "list"});
        // Exit code 4 stands for a save that cannot be read, apart from 2 for bad arguments and 1
        // for a failed write.
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_TRUE(TestSupport::Has(r.output, "--device-id")) << r.output;
        EXPECT_TRUE(TestSupport::Has(r.output, data.File("AdvancedQASettings.ini"))) << r.output;
        EXPECT_FALSE(TestSupport::Has(r.output, "Cash")) << r.output;
    }
    EXPECT_EQ(KeptCopies(data).size(), 1u);
    EXPECT_EQ(Read("AdvancedQASettings.ini"), original);
    // The right device still reads its save after the failed attempts.
    EXPECT_EQ(Vault({"list"}).output, "Cash\tint\t250\n");
}

// A content folder without the password reads no save at all: the tool names that, not the
// device identifier, and the save stays as it was.
TEST_F(SaveVaultToolTest, AContentFolderWithoutThePasswordIsNamedAsTheCause) {
    ASSERT_EQ(Vault({"set", "Cash", "int", "250"}).exitCode, 0);
    const std::string original = Read("AdvancedQASettings.ini");
    TestSupport::TempDir content;
    std::filesystem::copy(TestSupport::ContentDir(), content.Path(),
                          std::filesystem::copy_options::recursive);
    // Only the settings file of the copied folder is emptied, so the lost password is what makes
    // the save unreadable; the device is still the right one.
    ASSERT_TRUE(Engine::WriteFileAtomically(content.File("Application.json"), "{}"));
    const auto r = Vault({"--content-dir", content.Path(), "list"});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(TestSupport::Has(
        r.output, "cannot be read without the password setting saveVaultPassword of " +
                      content.File("Application.json") + " (is --content-dir the game's content folder?)"))
        << r.output;
    EXPECT_FALSE(TestSupport::Has(r.output, "is --device-id")) << r.output;
    EXPECT_EQ(Read("AdvancedQASettings.ini"), original);
}

// A mistyped identifier or a damaged file must not cost the player the profile.
TEST_F(SaveVaultToolTest, SetAndDeleteRefuseToReplaceAnUnreadableSave) {
    struct Case {
        const char* what;
        std::vector<std::string> command;
        bool garbage; // the file is damaged rather than another device's
    };
    const std::vector<Case> cases = {
        {"set, another identifier", {"set", "Cash", "int", "1"}, false},
        {"delete, another identifier", {"delete", "Cash"}, false},
        {"set, damaged file", {"set", "Cash", "int", "1"}, true},
        {"delete, plain request on a damaged file", {"--plain", "delete", "Cash"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case keeps one case's damaged file away from the next, which is why
        // RunVault is used here and not the fixture's Vault.
        TestSupport::TempDir folder;
        const std::string file = folder.File("AdvancedQASettings.ini");
        ASSERT_EQ(TestSupport::RunVault(folder, "tool-device", {"set", "Cash", "int", "250"}).exitCode, 0);
        if (c.garbage) {
            ASSERT_TRUE(Engine::WriteFileAtomically(file, "not a save at all"));
        }
        std::string before;
        ASSERT_TRUE(Engine::ReadFile(file, before));

        // The damaged file is opened with the right device, so the damage alone can be the cause;
        // the other cases change only the device.
        const auto r = TestSupport::RunVault(folder, c.garbage ? "tool-device" : "else", c.command);
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_TRUE(TestSupport::Has(r.output, "--device-id")) << r.output;
        EXPECT_TRUE(TestSupport::Has(r.output, file)) << r.output;
        EXPECT_TRUE(TestSupport::Has(r.output, "nothing was written")) << r.output;
        std::string after;
        ASSERT_TRUE(Engine::ReadFile(file, after));
        EXPECT_EQ(after, before);
        // The --plain case would write to this other file, which comparing the enciphered one
        // before and after would not show.
        EXPECT_FALSE(Engine::FileExists(folder.File("QASettings.ini")));
    }
}

TEST_F(SaveVaultToolTest, ForceReplacesAnUnreadableSaveAfterKeepingIt) {
    ASSERT_EQ(Vault({"set", "Cash", "int", "250"}).exitCode, 0);
    const std::string original = Read("AdvancedQASettings.ini");
    const auto r = TestSupport::RunVault(data, "else", {"--force", "set", "Cash", "int", "7"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const auto kept = KeptCopies(data);
    ASSERT_EQ(kept.size(), 1u);
    // Read takes a name inside the data folder, so the directory is cut off the path. The copy
    // must equal the old file byte for byte.
    EXPECT_EQ(Read(std::filesystem::path(kept[0]).filename().string()), original);
    // The new save starts from an empty table: the old 250 is not carried over.
    EXPECT_EQ(TestSupport::RunVault(data, "else", {"list"}).output, "Cash\tint\t7\n");
}

TEST_F(SaveVaultToolTest, TheEncipheredFileIsStandardDesCbcInBase64) {
    ASSERT_EQ(Vault({"set", "Name", "string", "a:b"}).exitCode, 0);
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
    // The same eight bytes serve as key and initialisation vector: four characters of the
    // password, then the first four of the device.
    const std::string key = "376b7754746f6f6c"; // "7kwT" + "tool" in hex
    std::string out;
    // Newer OpenSSL keeps single DES in its legacy provider, and naming one provider means the
    // default must be named as well. An openssl that does not know the option fails on the first
    // pass and gets a second one without it.
    for (const char* providers : {"-provider legacy -provider default ", ""}) {
        const std::string command = std::string("openssl enc ") + providers + "-d -des-cbc -K " + key +
                                    " -iv " + key + " -base64 -A -in " + data.File("AdvancedQASettings.ini") +
                                    " 2>/dev/null";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[256];
        std::size_t n;
        out.clear();
        // The output is read to its end before pclose, which waits for the process; one blocked on
        // a full pipe would never finish.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        // A failed attempt may still have printed something, so its output is dropped and cannot
        // pass for a result.
        if (::pclose(pipe) == 0) break;
        out.clear();
    }
    if (out.empty()) GTEST_SKIP() << "this openssl offers no single DES";
    // The colon inside the value is stored with a backslash before it, which keeps it apart from
    // the separators.
    EXPECT_EQ(out, "Name : a\\:b : System.String");
}

TEST_F(SaveVaultToolTest, RefusesBadArgumentsWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // An ordinary file, for the last case, where --data-dir must name a folder.
    const std::string file = data.File("a-file");
    ASSERT_TRUE(Engine::WriteFileAtomically(file, "x"));
    const std::vector<Case> cases = {
        {{"--data-dir", data.Path(), "set", "A", "double", "1"}, "unknown type 'double'"},
        {{"--data-dir", data.Path(), "set", "A", "int", "1.5"}, "'1.5' is not a valid int value"},
        {{"--data-dir", data.Path(), "set", "A", "int", "99999999999"},
         "'99999999999' is not a valid int value"},
        {{"--data-dir", data.Path(), "set", "A", "bool", "yes"}, "'yes' is not a valid bool value"},
        {{"--data-dir", data.Path(), "set", "A", "float", "x"}, "'x' is not a valid float value"},
        {{"--data-dir", data.Path(), "set", "A", "int"}, "set needs KEY TYPE VALUE"},
        {{"--data-dir", data.Path(), "rename", "A"}, "unknown command 'rename'"},
        {{"--data-dir", data.Path()}, "no command given"},
        {{"--data-dir", data.Path(), "--bogus", "list"}, "unknown option '--bogus'"},
        {{"--data-dir", data.Path(), "--plain", "--encrypted", "list"}, "exclude each other"},
        {{"list"}, "--data-dir is required"},
        {{"--data-dir", data.Path() + "/missing", "list"}, "does not exist"},
        {{"--data-dir", file, "list"}, "is not a folder"},
    };
    for (const auto& c : cases) {
        // The arguments go straight to the tool: Vault would add --data-dir, and the case that
        // leaves it out could not be tested.
        const auto r = TestSupport::Run("savevault", c.args);
        EXPECT_EQ(r.exitCode, 2) << c.message;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    // None of the refused set commands may have left a save behind.
    EXPECT_FALSE(Engine::FileExists(data.File("AdvancedQASettings.ini")));
    EXPECT_FALSE(Engine::FileExists(data.File("QASettings.ini")));
}

TEST_F(SaveVaultToolTest, AWriteThatFailsExitsWithOne) {
    // A folder under the save's name makes opening it for writing fail for any user, even root,
    // whom file permissions would not stop. --plain points the tool at that name.
    std::filesystem::create_directories(data.File("QASettings.ini"));
    const auto r = Vault({"--plain", "set", "A", "int", "1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(
        r.output.find("SaveVault::Flush() opening file for writing failed: " + data.File("QASettings.ini")),
        std::string::npos)
        << r.output;
}

} // namespace
