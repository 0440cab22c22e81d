#pragma once
// Facts about the running application and the host's services. Hosts set the facts before the
// first scene loads; the product name, package identifier and other application settings come
// from the "Application" data file in the content folder.
#include <functional>
#include <string>

namespace Engine {

class Application {
public:
    static const std::string& persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    // The content folder's "StreamingAssets" subfolder.
    static std::string streamingAssetsPath();
    static bool isDebugBuild();
    static void SetDebugBuild(bool debug);
    static const std::string& productName();
    static const std::string& identifier();
    // "Linux" unless the host says otherwise; hosts give the name that their platform layer
    // reports ("Android" and "iOS" choose those platforms' store pages and event names).
    static const std::string& platform();
    static void SetPlatform(std::string platform);
    // The platform's identifier of this device (see PlatformDeviceIdentifier); where it has none,
    // a random identifier made once and kept in the persistent data folder, so that each device
    // has its own and keeps it.
    static const std::string& deviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string id);
    // What builds before the kept identifier used on devices without one: saves made there are
    // enciphered under it.
    static constexpr const char* LegacyFallbackDeviceId = "unknown-device";
    // The file in the data folder that keeps the random identifier.
    static constexpr const char* KeptDeviceIdFile = "device-id";

    // A named application setting from the content folder's "Application" file ("" when absent).
    static std::string Setting(const std::string& key);
    // Reads the "Application" file again (hosts call it after choosing the content folder).
    static void LoadSettings();

    // Opens a URL through the host's opener (the desktop host hands it to the platform; headless
    // hosts log it). Returns false when there is no opener or it refused.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static void Quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    static void ResetQuit();
};

// The default persistent data folder for a product: $XDG_DATA_HOME or ~/.local/share, then the name.
std::string DefaultDataFolder(const std::string& productName);
// A stable identifier of this machine from the machine-id file (hashed), or "" when there is none
// (Android has no such file; its host sets the platform's identifier instead).
std::string MachineIdentifier();
// Where MachineIdentifier looks: "/etc/machine-id" unless set (tests point it elsewhere).
void SetMachineIdFile(std::string path);
// The identifier kept in `dataFolder`, made (random, 32 hexadecimal digits) and written there when
// the folder holds none; "" when none can be read or kept.
std::string KeptDeviceIdentifier(const std::string& dataFolder);

} // namespace Engine
