#pragma once
// Small fixtures shared by the tests: a temporary data folder, a world with a manual clock, a
// captured log, and running the real executables.
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace TestSupport {

// A fresh, empty folder that is removed again at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Points the application at a temporary data folder and the shipped content, and creates the world.
class WorldFixture {
public:
    WorldFixture();
    ~WorldFixture();
    Engine::World& world() { return *world_; }
    // Steps the world by whole frames of `delta` seconds.
    void Frames(int count, float delta = 1.0f / 60.0f);
    // Steps until `seconds` of real time have passed.
    void Seconds(float seconds, float delta = 1.0f / 60.0f);
    TempDir data;
    Engine::ScopedLogCapture log;

private:
    std::unique_ptr<Engine::World> world_;
};

struct RunResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};
// Runs an executable of the build's app folder (for example "shooter") with arguments.
RunResult Run(const std::string& executable, const std::vector<std::string>& args);
// Runs any command (a program found on the path and its arguments), output as for Run; the
// build's own programs among its words start as ExecutableCommand says.
RunResult RunCommand(const std::vector<std::string>& argv);
// Where the build put an executable of the app folder.
std::string BinaryPath(const std::string& executable);
// The command that starts such an executable: its path, behind the emulator that runs the build's
// programs when they are made for another processor (arm64 under qemu).
std::vector<std::string> ExecutableCommand(const std::string& executable);
// The same as one quoted shell command, for scripts that start the game themselves.
std::string ShellCommand(const std::string& executable);
// Whether this test runs under such an emulator.
bool Emulated();
std::string ContentDir();
// The game headless on a data folder with an automation script (written beside the data).
RunResult RunShooterScript(const TempDir& data, const std::string& deviceId, const std::string& script,
                           const std::vector<std::string>& extra = {});
// The save-file tool on a data folder: "list", "set KEY TYPE VALUE", ...; without a device id,
// the tool's own.
RunResult RunVault(const std::string& folder, const std::string& deviceId,
                   const std::vector<std::string>& command);
inline RunResult RunVault(const TempDir& data, const std::string& deviceId,
                          const std::vector<std::string>& command) {
    return RunVault(data.Path(), deviceId, command);
}
// Makes a data folder whose save holds `cash`, set with the save-file tool before the game runs,
// as the automation guide starts its scripts.
RunResult DataFolderWithCash(const std::string& folder, const std::string& deviceId, int cash);
// The script of docs/automation.md's "## Example" section (its indented lines), as the docs show it.
std::string DocsAutomationExample();
// The file's identity on its disk (its inode number), so a test can tell a file left in place from
// one replaced by a rename; 0 with a test failure when the file is not there.
unsigned long long FileIdentity(const std::string& path);
// Whether a run's output holds a line or a part of one.
inline bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace TestSupport
