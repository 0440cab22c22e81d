#include "engine/core/Application.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <nettle/md5.h>
#include <nlohmann/json.hpp>

#include <cstdlib>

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
};

AppState& State() { return EngineContext::Current().Part<AppState>(EngineContext::Slot::Application); }

AppState& WithSettings() {
    auto& s = State();
    if (!s.settingsLoaded) Application::LoadSettings();
    return s;
}

} // namespace

void Application::LoadSettings() {
    auto& s = State();
    s.settingsLoaded = true;
    std::string text;
    const auto path = Resources::ContentRoot() + "/Application.json";
    if (const auto read = Resources::ReadContent(path, text); read != ContentRead::Read) {
        if (read == ContentRead::Missing) Log::Warning("Application settings not found at " + path);
        return;
    }
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        Log::Warning("Application settings at " + path + " are not a JSON object");
        return;
    }
    s.settings = std::move(json);
    if (auto it = s.settings.find("productName"); it != s.settings.end() && it->is_string()) s.product = *it;
    if (auto it = s.settings.find("identifier"); it != s.settings.end() && it->is_string())
        s.identifier = *it;
}

const std::string& Application::persistentDataPath() {
    auto& s = WithSettings();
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

const std::string& Application::deviceUniqueIdentifier() {
    auto& s = State();
    if (s.deviceId.empty()) s.deviceId = MachineIdentifier();
    return s.deviceId;
}
void Application::SetDeviceUniqueIdentifier(std::string id) { State().deviceId = std::move(id); }

std::string Application::Setting(const std::string& key) {
    const auto& settings = WithSettings().settings;
    auto it = settings.find(key);
    return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool Application::OpenURL(const std::string& url) {
    auto& s = State();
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
void Application::ResetQuit() {
    State().quit = false;
    State().exitCode = 0;
}

std::string DefaultDataFolder(const std::string& productName) {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + productName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/" + productName;
    return "./" + productName;
}

std::string MachineIdentifier() {
    std::string raw;
    if (!ReadFile("/etc/machine-id", raw) || raw.empty()) return "unknown-device";
    // Hashed so that the machine's own identifier never leaves it.
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, raw.size(), reinterpret_cast<const uint8_t*>(raw.data()));
    uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

} // namespace Engine
