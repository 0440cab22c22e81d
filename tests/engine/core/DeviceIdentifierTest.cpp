// Each device gets an identifier of its own: the platform's where it has one, else a random one
// made once and kept in the data folder (never one shared by every such device).
#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives each test a machine file and a data folder of its own, so that neither the real machine's
// identifier nor one kept by an earlier test plays a part.
class DeviceIdentifier : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SetMachineIdFile(machine.File("machine-id"));
        Engine::Application::SetPersistentDataPath(data.Path());
        // Makes the next question work the identifier out again instead of answering with one set
        // earlier in the process.
        Engine::Application::SetDeviceUniqueIdentifier("");
    }
    void TearDown() override {
        // The path belongs to the whole process, so it is put back for the tests that follow.
        Engine::SetMachineIdFile("/etc/machine-id");
        Engine::Application::SetDeviceUniqueIdentifier("");
    }
    // Returns the file's raw text, line break included. A missing file and an empty one both read
    // as empty.
    std::string Kept() const {
        std::string text;
        return Engine::ReadFile(data.File(Engine::Application::KeptDeviceIdFile), text) ? text : "";
    }

    TestSupport::TempDir machine, data;
    Engine::ScopedLogCapture log;
};

TEST_F(DeviceIdentifier, TheMachinesIdentifierIsUsedHashedAndNothingIsKept) {
    std::ofstream(machine.File("machine-id")) << "0123456789abcdef0123456789abcdef\n";
    const std::string id = Engine::Application::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    // The raw identifier has 32 characters too, so the length proves nothing about hashing;
    // looking for its first 20 characters does.
    EXPECT_EQ(id.find("0123456789abcdef0123"), std::string::npos)
        << "the raw identifier never leaves the machine";
    EXPECT_EQ(Engine::MachineIdentifier(), id);
    // An identifier from the machine can be read again at each start, so no copy goes to the data
    // folder.
    EXPECT_EQ(Kept(), "");
}

TEST_F(DeviceIdentifier, WithoutOneARandomIdentifierIsMadeOnceAndKept) {
    // The first round has no machine file, the second has one with only a line break; both count
    // as having no identifier.
    for (const char* machineFile : {"absent", "empty"}) {
        if (std::string(machineFile) == "empty") std::ofstream(machine.File("machine-id")) << "\n";
        Engine::Application::SetDeviceUniqueIdentifier("");
        // The identifier kept in the first round would otherwise be found again and hide what the
        // second round does.
        std::filesystem::remove(data.File(Engine::Application::KeptDeviceIdFile));
        const std::string id = Engine::Application::deviceUniqueIdentifier();
        EXPECT_NE(id, Engine::Application::LegacyFallbackDeviceId) << machineFile;
        EXPECT_EQ(id.size(), 32u) << machineFile;
        EXPECT_EQ(Kept(), id + "\n") << machineFile;
        // The next launch on this device finds the same identifier.
        Engine::Application::SetDeviceUniqueIdentifier("");
        EXPECT_EQ(Engine::Application::deviceUniqueIdentifier(), id) << machineFile;
    }
}

TEST_F(DeviceIdentifier, TwoDevicesWithoutOneGetDifferentIdentifiers) {
    TestSupport::TempDir other;
    // Two data folders stand for two devices. Asking by folder leaves out the machine file and
    // whatever the process remembers.
    const std::string first = Engine::KeptDeviceIdentifier(data.Path());
    const std::string second = Engine::KeptDeviceIdentifier(other.Path());
    EXPECT_FALSE(first.empty());
    EXPECT_NE(first, second);
}

TEST_F(DeviceIdentifier, ADamagedKeptFileIsReplacedAndAnUnwritableFolderStillGivesAnIdentifier) {
    // Text that is no identifier must not be used as one, or devices with the same damage would
    // share it.
    std::ofstream(data.File(Engine::Application::KeptDeviceIdFile)) << "not an identifier";
    const std::string made = Engine::KeptDeviceIdentifier(data.Path());
    EXPECT_EQ(made.size(), 32u);
    EXPECT_EQ(Kept(), made + "\n");
    EXPECT_TRUE(
        log->Contains(Engine::LogLevel::Warning, "Application: " + data.File("device-id") +
                                                     " holds no device identifier; making a new one"));

    // This folder does not exist, so nothing can be stored. The caller still gets a usable
    // identifier, unlike the one kept in the other folder, but it lasts for this run only.
    Engine::Application::SetPersistentDataPath(data.File("missing/folder"));
    const std::string id = Engine::Application::deviceUniqueIdentifier();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_NE(id, made);
    EXPECT_TRUE(
        log->Contains(Engine::LogLevel::Warning,
                      "Application: no device identifier could be kept; using one for this run only"));
}

} // namespace
