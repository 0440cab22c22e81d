// A data folder that a running game holds: a second game and the save-file tool's writes are
// refused, so neither can undo the other's saves.
#include "engine/core/AtomicFile.h"
#include "engine/core/DataFolderLock.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class DataFolderInUseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // This process stands in for the running game: it holds the folder as the game does.
        ASSERT_TRUE(running.Acquire(data.Path(), error)) << error;
    }
    TestSupport::TempDir data;
    Engine::DataFolderLock running;
};

TEST_F(DataFolderInUseTest, ASecondGameRefusesToStart) {
    const auto r = TestSupport::Run("shooter", {"--headless", "--frames", "5", "--data-dir", data.Path()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("the data folder " + data.Path() + " is in use by another process"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("is the game already running?"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Scene loaded"), std::string::npos) << r.output;
}

TEST_F(DataFolderInUseTest, TheToolListsButDoesNotWrite) {
    ASSERT_TRUE(Engine::WriteFileAtomically(data.File("QASettings.ini"), "Cash : 5 : System.Int32"));
    const std::vector<std::string> where = {"--data-dir", data.Path(), "--plain"};
    auto args = where;
    args.insert(args.end(), {"set", "Cash", "int", "900"});
    const auto set = TestSupport::Run("savevault", args);
    EXPECT_EQ(set.exitCode, 3) << set.output;
    EXPECT_NE(set.output.find("is in use by another process"), std::string::npos) << set.output;
    EXPECT_NE(set.output.find("nothing was written"), std::string::npos) << set.output;
    std::string text;
    ASSERT_TRUE(Engine::ReadFile(data.File("QASettings.ini"), text));
    EXPECT_EQ(text, "Cash : 5 : System.Int32");

    args = where;
    args.push_back("list");
    const auto list = TestSupport::Run("savevault", args);
    EXPECT_EQ(list.exitCode, 0) << list.output;
    EXPECT_EQ(list.output, "Cash\tint\t5\n");
}

TEST_F(DataFolderInUseTest, OnceTheGameIsGoneBothWork) {
    running.Release();
    const auto set = TestSupport::Run("savevault", {"--data-dir", data.Path(), "set", "Cash", "int", "7"});
    EXPECT_EQ(set.exitCode, 0) << set.output;
    const auto game = TestSupport::Run("shooter", {"--headless", "--frames", "5", "--data-dir", data.Path()});
    EXPECT_EQ(game.exitCode, 0) << game.output;
}

// A folder where the lock file cannot be opened (read-only, or here a folder in its place) is no
// sign of another game: the message says why and asks nothing about one.
TEST(DataFolderUnusableTest, TheGameSaysWhyWithoutAskingAboutAnotherGame) {
    TestSupport::TempDir data;
    std::filesystem::create_directory(data.File(Engine::DataFolderLock::FileName));
    const auto r = TestSupport::Run("shooter", {"--headless", "--frames", "5", "--data-dir", data.Path()});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("cannot open " + data.File(Engine::DataFolderLock::FileName) + ": "),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("already running"), std::string::npos) << r.output;
}

} // namespace
