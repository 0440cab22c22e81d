// A process that flushes a changing table in a loop is killed at random moments; whatever moment
// the kill hits, the next start must find one complete table that was flushed.
#include "framework/core/SaveVault.h"

#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Orsel;

namespace {

constexpr int Kills = 200;
constexpr int IntKeys = 40;

// Every key and value of a table follows from its generation, so a load can tell a whole table
// from a mix of two or a cut-off one.
void WriteGeneration(int generation) {
    SaveVault::DeleteAll();
    SaveVault::SetInt("gen", generation);
    for (int j = 0; j < IntKeys; ++j)
        SaveVault::SetInt("k" + std::to_string(j), generation * 100 + j);
    SaveVault::SetString("name",
                         "player " + std::string(static_cast<std::size_t>(generation % 37), 'x') + " ; : \\");
    SaveVault::SetFloat("ratio", static_cast<float>(generation % 1000) * 0.5f);
    SaveVault::SetBool("flag", generation % 2 == 1);
    SaveVault::SetLong("big", static_cast<int64_t>(generation) * 10000000000LL);
}

// The generation of a complete table, or a description of what is wrong with it.
int CheckTable(std::string& problem) {
    std::map<std::string, SaveVaultRecord> records;
    for (auto& r : SaveVault::Records())
        records[r.key] = r;
    if (records.size() != static_cast<std::size_t>(IntKeys + 5)) {
        problem = "table has " + std::to_string(records.size()) + " records";
        return -1;
    }
    const int generation = SaveVault::GetInt("gen");
    for (int j = 0; j < IntKeys; ++j)
        if (SaveVault::GetInt("k" + std::to_string(j)) != generation * 100 + j)
            problem = "k" + std::to_string(j);
    if (SaveVault::GetString("name") !=
        "player " + std::string(static_cast<std::size_t>(generation % 37), 'x') + " ; : \\")
        problem = "name";
    if (SaveVault::GetFloat("ratio") != static_cast<float>(generation % 1000) * 0.5f) problem = "ratio";
    if (SaveVault::GetBool("flag") != (generation % 2 == 1)) problem = "flag";
    if (SaveVault::GetLong("big") != static_cast<int64_t>(generation) * 10000000000LL) problem = "big";
    return problem.empty() ? generation : -1;
}

// Tells the parent through `ready` once start-up (loading the table) is over, so the parent's
// random delay falls on flushes and not on a start-up slowed down by a busy machine.
[[noreturn]] void FlushForever(bool encrypted, int ready) {
    SaveVault::ResetForTests();
    SaveVault::EnableEncryption(encrypted);
    int generation = SaveVault::GetInt("gen");
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) ::_exit(3);
    while (true) {
        WriteGeneration(++generation);
        SaveVault::Flush();
    }
}

TEST(SaveVaultCrash, AKillAtAnyMomentLeavesOneCompleteFlushedTable) {
    TestSupport::TempDir data;
    Engine::Resources::SetContentRoot(TestSupport::ContentDir());
    Engine::Application::LoadSettings();
    Engine::Application::SetPersistentDataPath(data.Path());
    Engine::Application::SetDeviceUniqueIdentifier("crash-device");
    Engine::KeyValueStore::Unload();
    Engine::ScopedLogCapture log(Engine::LogLevel::Warning);

    SaveVault::ResetForTests();
    WriteGeneration(0);
    ASSERT_TRUE(SaveVault::Flush());

    std::mt19937 random(12345);
    std::uniform_int_distribution<int> delayMicros(0, 25000);
    int last = 0;
    int completedFlushes = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        // The mode changes every 50 kills, so the switch from one file to the other is hit too.
        const bool encrypted = (kill / 50) % 2 == 1;
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) FlushForever(encrypted, ready[1]);
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the flushing process did not start";
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        SaveVault::ResetForTests();
        std::string problem;
        const int generation = CheckTable(problem);
        ASSERT_GE(generation, 0) << "after kill " << kill << ": " << problem;
        // Never an older save than the one the killed process started from. (A kill between
        // writing the new file and deleting the other one leaves both; the one read first is
        // then the save that process started from, whole.)
        EXPECT_GE(generation, last) << "after kill " << kill;
        if (generation > last) ++completedFlushes;
        last = generation;
    }
    EXPECT_FALSE(log->Contains(Engine::LogLevel::Warning, std::string(SaveVault::UnreadableLog)));
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        const auto name = entry.path().filename().string();
        EXPECT_EQ(name.find(".unreadable-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
    }
    // The kills must have interrupted real work, not only start-up.
    EXPECT_GT(completedFlushes, Kills / 4);
}

} // namespace
