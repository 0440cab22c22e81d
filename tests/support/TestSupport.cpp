/*
 * Gives tests a throwaway data folder, an engine world stepped by hand, and ways to run the
 * build's programs and collect their output. The Run helpers build an argument list and end in
 * RunCommand, which quotes it for the shell and puts the emulator, if the build names one, before
 * the build's own programs. Callers therefore pass plain binary paths and plain arguments.
 */
#include "tests/support/TestSupport.h"

#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Resources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <sys/wait.h>

namespace TestSupport {

TempDir::TempDir() {
    std::random_device rd;
    // Two random numbers in the name keep test processes that run side by side out of each other's
    // folders.
    auto base = std::filesystem::temp_directory_path() /
                ("shooter-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(base);
    path_ = base.string();
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which would end the process if it came
    // out of a destructor.
    std::filesystem::remove_all(path_, ec);
}

std::string ContentDir() { return SHOOTER_CONTENT_DIR; }

WorldFixture::WorldFixture() {
    // The paths and the device id are set before the world exists, so what is created in it finds
    // this fixture's settings.
    Engine::Resources::SetContentRoot(ContentDir());
    Engine::Application::SetPersistentDataPath(data.Path());
    Engine::Application::SetDeviceUniqueIdentifier("test-device-0001");
    Engine::KeyValueStore::Unload();
    world_ = std::make_unique<Engine::World>();
}

// The world goes first, explicitly, while the fixture's other members still exist for anything its
// objects do on destruction.
WorldFixture::~WorldFixture() { world_.reset(); }

void WorldFixture::Frames(int count, float delta) {
    for (int i = 0; i < count; ++i)
        world_->Step(delta);
}

void WorldFixture::Seconds(float seconds, float delta) {
    // The small allowance absorbs rounding: ten steps of 0.1 can add up to slightly less than 1,
    // and without it an eleventh step would run. A delta that does not move realTime() on would
    // never end the loop.
    const double until = world_->realTime() + seconds - 1e-6;
    while (world_->realTime() < until)
        world_->Step(delta);
}

// Makes one shell word. A single quote cannot be escaped inside single quotes, so each one closes
// the quoting, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
static std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string BinaryPath(const std::string& executable) {
    return std::string(SHOOTER_BIN_DIR) + "/" + executable;
}

std::vector<std::string> ExecutableCommand(const std::string& executable) {
    std::vector<std::string> command;
    // The emulator's words, separated by "|" (the build writes them so).
    const std::string emulator = SHOOTER_TEST_EMULATOR;
    std::size_t start = 0;
    while (start < emulator.size()) {
        // find gives npos, the largest size, after the last separator, so min turns it into the
        // end of the text. Empty pieces are skipped, and an empty setting leaves just the binary's
        // path.
        const std::size_t end = std::min(emulator.find('|', start), emulator.size());
        if (end > start) command.push_back(emulator.substr(start, end - start));
        start = end + 1;
    }
    command.push_back(BinaryPath(executable));
    return command;
}

bool Emulated() { return std::string_view(SHOOTER_TEST_EMULATOR).size() > 0; }

RunResult Run(const std::string& executable, const std::vector<std::string>& args) {
    // The bare path is passed on because RunCommand adds the emulator; using ExecutableCommand
    // here would add it twice.
    std::vector<std::string> command{BinaryPath(executable)};
    command.insert(command.end(), args.begin(), args.end());
    return RunCommand(command);
}

std::string ShellCommand(const std::string& executable) {
    std::string command;
    for (const auto& word : ExecutableCommand(executable))
        command += (command.empty() ? "" : " ") + Quote(word);
    return command;
}

RunResult RunCommand(const std::vector<std::string>& argv) {
    std::string command;
    // The trailing slash matters: the loop takes a word as the build's own only if it is this
    // prefix plus a name with no further slash, so a path in a subfolder is merely quoted.
    const std::string binaries = std::string(SHOOTER_BIN_DIR) + "/";
    for (const auto& a : argv) {
        // The build's own programs (also after env or xvfb-run) start behind its emulator.
        const bool ours = Emulated() && a.compare(0, binaries.size(), binaries) == 0 &&
                          a.find('/', binaries.size()) == std::string::npos;
        command += (command.empty() ? "" : " ") + (ours ? ShellCommand(a.substr(binaries.size())) : Quote(a));
    }
    command += " 2>&1";
    RunResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    std::size_t n;
    // The pipe is read to its end before pclose, since a program blocked on a full pipe would
    // never exit.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // The cast makes high codes negative, so an exit status of 255 reads as -1. -1000 lies outside
    // that range and marks a command that did not exit normally.
    result.exitCode = WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status)) : -1000;
    return result;
}

RunResult RunShooterScript(const TempDir& data, const std::string& deviceId, const std::string& script,
                           const std::vector<std::string>& extra) {
    const std::string file = data.File("script.txt");
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the game starts.
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless", "--data-dir", data.Path(), "--device-id",
                                  deviceId,     "--script",   file};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run("shooter", args);
}

RunResult RunVault(const std::string& folder, const std::string& deviceId,
                   const std::vector<std::string>& command) {
    std::vector<std::string> args{"--data-dir", folder};
    // An empty id leaves the option out altogether, which differs from passing it with an empty
    // value.
    if (!deviceId.empty()) args.insert(args.end(), {"--device-id", deviceId});
    args.insert(args.end(), command.begin(), command.end());
    return Run("savevault", args);
}

RunResult DataFolderWithCash(const std::string& folder, const std::string& deviceId, int cash) {
    std::filesystem::create_directories(folder);
    return RunVault(folder, deviceId, {"set", "Cash", "int", std::to_string(cash)});
}

std::string DocsAutomationExample() {
    std::ifstream in(ContentDir() + "/../docs/automation.md");
    std::string line, script;
    bool inExample = false;
    while (std::getline(in, line)) {
        // Each "## " heading switches collecting on or off, so the example ends at the next one; a
        // "### " heading does not match and leaves it running. Only lines indented by four spaces
        // are taken, without the indent.
        if (line.rfind("## ", 0) == 0) inExample = line == "## Example";
        if (inExample && line.rfind("    ", 0) == 0) script += line.substr(4) + "\n";
    }
    return script;
}

// Returns the inode number, which stays the same when a file is rewritten in place and differs
// when another existing file is renamed over it. If stat fails, the test is marked failed and the
// zeroed struct gives 0.
unsigned long long FileIdentity(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

} // namespace TestSupport
