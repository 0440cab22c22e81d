/*
 * Holds the facts about the running program in one state for each EngineContext: names, data
 * folder, device identifier, URL opener and quit request. Application.json is read when a getter
 * first needs it, and built-in defaults stand in for what it lacks. The device identifier comes
 * from the first source that has one: a value already set, the hashed machine file, an identifier
 * kept in the data folder, or a random one for this run. Quit only records the request, for the
 * caller's loop to find through quitRequested.
 */
#include "engine/core/Application.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nettle/md5.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <random>

namespace Engine {
namespace {

struct AppState : ContextPart {
    std::string dataPath;
    bool debug = false;
    std::string product = "Game";
    std::string identifier = "com.example.game";
    std::string platform = "Linux";
    std::string deviceId;
    nlohmann::json settings = nlohmann::json::object();
    bool settingsLoaded = false;
    std::function<bool(const std::string&)> opener;
    bool quit = false;
    int exitCode = 0;
    std::string machineIdFile = "/etc/machine-id";
};

AppState& State() { return EngineContext::Current().Part<AppState>(EngineContext::Slot::Application); }

std::string& MachineIdPath() { return State().machineIdFile; }

// High half of each byte first, so 3F becomes "3f" and 16 bytes become 32 characters.
std::string Hex(const uint8_t* bytes, std::size_t size) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 15];
    }
    return out;
}

// 128 bits from the system's entropy source: an identifier that no other device makes.
std::string RandomHexIdentifier() {
    std::random_device source;
    uint8_t bytes[16];
    // Each draw supplies 32 bits, so four draws fill the 16 bytes.
    for (std::size_t i = 0; i < sizeof bytes; i += 4) {
        const auto word = static_cast<uint32_t>(source());
        for (std::size_t j = 0; j < 4; ++j)
            bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    return Hex(bytes, sizeof bytes);
}

// Accepts exactly the form that Hex gives for 16 bytes; upper-case digits are refused too.
bool IsKeptIdentifier(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Getters whose value may come from Application.json go through here, so that they never answer
// with a default before the file has been tried.
AppState& WithSettings() {
    auto& s = State();
    if (!s.settingsLoaded) Application::LoadSettings();
    return s;
}

} // namespace

void Application::LoadSettings() {
    auto& s = State();
    // Set before reading, so that a missing or broken file is tried and warned about once, not at
    // every getter. Calling LoadSettings directly reads the file again.
    s.settingsLoaded = true;
    std::string text;
    const auto path = Resources::ContentRoot() + "/Application.json";
    if (const auto read = Resources::ReadContent(path, text); read != ContentRead::Read) {
        if (read == ContentRead::Missing) Log::Warning("Application settings not found at " + path);
        return;
    }
    // With exceptions off, broken JSON gives a discarded value, which is not an object either, so
    // the one test below catches both cases.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("Application settings at " + path + " are not a JSON object");
        return;
    }
    s.settings = std::move(json);
    // A value of another type is passed over and the default stays, since converting it to a
    // string would throw.
    if (auto it = s.settings.find("productName"); it != s.settings.end() && it->is_string()) s.product = *it;
    if (auto it = s.settings.find("identifier"); it != s.settings.end() && it->is_string())
        s.identifier = *it;
}

const std::string& Application::persistentDataPath() {
    auto& s = WithSettings();
    // The product name is part of the folder, which is why the settings are loaded first. The
    // result is kept, so a folder set earlier wins and a later change of product name does not
    // move it.
    if (s.dataPath.empty()) s.dataPath = DefaultDataFolder(s.product);
    return s.dataPath;
}
void Application::SetPersistentDataPath(std::string path) { State().dataPath = std::move(path); }
std::string Application::streamingAssetsPath() { return Resources::ContentRoot() + "/StreamingAssets"; }
bool Application::isDebugBuild() { return State().debug; }
void Application::SetDebugBuild(bool debug) { State().debug = debug; }
const std::string& Application::productName() { return WithSettings().product; }
const std::string& Application::identifier() { return WithSettings().identifier; }
const std::string& Application::platform() { return State().platform; }
void Application::SetPlatform(std::string platform) { State().platform = std::move(platform); }

// The answer is cached, so it stays the same for the whole run unless it is set anew. Setting an
// empty string makes the next call search again.
const std::string& Application::deviceUniqueIdentifier() {
    auto& s = State();
    if (!s.deviceId.empty()) return s.deviceId;
    s.deviceId = MachineIdentifier();
    if (s.deviceId.empty()) s.deviceId = KeptDeviceIdentifier(persistentDataPath());
    if (s.deviceId.empty()) {
        // Nothing can be kept (no writable data folder): this run still gets an identifier of
        // its own, so no two devices ever share one.
        s.deviceId = RandomHexIdentifier();
        Log::Warning("Application: no device identifier could be kept; using one for this run only");
    }
    return s.deviceId;
}
void Application::SetDeviceUniqueIdentifier(std::string id) { State().deviceId = std::move(id); }

std::string Application::Setting(const std::string& key) {
    const auto& settings = WithSettings().settings;
    auto it = settings.find(key);
    // A missing key and a value that is not a string both give an empty string, so callers cannot
    // tell them apart.
    return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Application::OpenURL(const std::string& url) {
    auto& s = State();
    // Without an opener the address is only logged, and false tells the caller that nothing was
    // opened.
    if (!s.opener) {
        Log::Info("Application.OpenURL: " + url);
        return false;
    }
    return s.opener(url);
}
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    State().opener = std::move(opener);
}

void Application::Quit(int exitCode) {
    auto& s = State();
    if (s.quit) return; // the first request decides the exit code
    s.quit = true;
    s.exitCode = exitCode;
}
bool Application::quitRequested() { return State().quit; }
int Application::exitCode() { return State().exitCode; }
// Clears the request as well as the code; until then a further Quit is ignored.
void Application::ResetQuit() {
    State().quit = false;
    State().exitCode = 0;
}

// A variable that is set but empty counts as unset. With only HOME=/home/u, the product "Game"
// gives /home/u/.local/share/Game; with neither variable, the folder is relative to the working
// directory.
std::string DefaultDataFolder(const std::string& productName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + productName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + productName;
    return "./" + productName;
}

// Takes effect only before the first deviceUniqueIdentifier call, which caches what it finds.
void SetMachineIdFile(std::string path) { MachineIdPath() = std::move(path); }

std::string MachineIdentifier() {
    std::string raw;
    // A blank file counts as none: its hash would be the same on every machine with such a file.
    // Otherwise the text is hashed as read, line end included, so trimming it would change the
    // identifier of existing devices.
    if (!ReadFile(MachineIdPath(), raw) || raw.find_first_not_of(" \t\r\n") == std::string::npos) return "";
    // Hashed so that the machine's own identifier never leaves it.
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, raw.size(), reinterpret_cast<const uint8_t*>(raw.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    return Hex(digest, sizeof digest);
}

// Returns the identifier saved by an earlier run, or makes and saves one. An empty result means
// that none could be kept.
std::string KeptDeviceIdentifier(const std::string& dataFolder) {
    if (dataFolder.empty()) return "";
    const std::string file = dataFolder + "/" + Application::KeptDeviceIdFile;
    std::string kept;
    if (ReadFile(file, kept)) {
        // The file is written with a line end, which must go before the length is checked.
        while (!kept.empty() && (kept.back() == '\n' || kept.back() == '\r'))
            kept.pop_back();
        if (IsKeptIdentifier(kept)) return kept;
        Log::Warning("Application: " + file + " holds no device identifier; making a new one");
    }
    std::string made = RandomHexIdentifier();
    std::string error;
    if (!WriteFileAtomically(file, made + "\n", &error)) {
        Log::Warning("Application: cannot keep the device identifier in " + file + ": " + error);
        // An identifier that was not saved would differ at the next run, so it is not passed off
        // as a kept one; deviceUniqueIdentifier then makes its own and warns.
        return "";
    }
    Log::Info("Application: this device has no identifier of its own; made one and kept it in " + file);
    return made;
}

} // namespace Engine
