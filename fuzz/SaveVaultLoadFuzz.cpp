// The save file's loader as a whole on arbitrary files: the plain file, the enciphered one or both,
// in release or development names; the deciphering and the checks; keeping an unusable file aside.
// Whatever loaded is written back and reads again the same, and nothing throws.
#include "framework/core/SaveVault.h"
#include "framework/core/SaveVaultCipher.h"
#include "fuzz/FuzzFiles.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

using Orsel::SaveVault;

// The records as the tool lists them; float texts only by their type, since seven digits need not
// give the same text again after a write.
std::vector<Orsel::SaveVaultRecord> Comparable(std::vector<Orsel::SaveVaultRecord> records) {
    for (auto& r : records)
        if (r.typeName == Orsel::SaveVaultFormat::FloatTypeName) r.valueText.clear();
    return records;
}

bool Same(const std::vector<Orsel::SaveVaultRecord>& a, const std::vector<Orsel::SaveVaultRecord>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].key != b[i].key || a[i].typeName != b[i].typeName || a[i].valueText != b[i].valueText)
            return false;
    return true;
}

// The key takes its password from the content's Application file, as in the game, and this
// target brings its own rather than find the tree's content/ only when started from the tree's
// top. Without a password the loader keeps an enciphered save it cannot read and refuses to
// write over it (a case of the unit tests), so from any other folder every such input "failed".
bool UseContentWithPassword() {
    std::string folder = (std::filesystem::temp_directory_path() / "shooter-fuzz-content-XXXXXX").string();
    if (!::mkdtemp(folder.data())) std::abort();
    std::ofstream(folder + "/Application.json") << R"({"saveVaultPassword": "fuzz"})";
    Engine::Resources::SetContentRoot(folder);
    Engine::Application::LoadSettings();
    return !Engine::Application::Setting(SaveVault::PasswordSetting).empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    static const bool withPassword = UseContentWithPassword();
    if (!withPassword) std::abort();
    static const auto key = Orsel::SaveVaultCipher::MakeKey(
        Engine::Application::Setting(SaveVault::PasswordSetting), "fuzz-device");

    FuzzFiles::Clear();
    Engine::Application::SetPersistentDataPath(FuzzFiles::Scratch());
    Engine::Application::SetDeviceUniqueIdentifier("fuzz-device");
    const bool development = mode & 4;
    Engine::Application::SetDebugBuild(development);
    const std::string plainName = development ? "SaveVault.txt" : "QASettings.ini";
    const std::string secureName = development ? "AdvancedSaveVault.txt" : "AdvancedQASettings.ini";
    if (mode & 1) FuzzFiles::Write(plainName, input);
    // Enciphering first reaches the parser through the real deciphering path.
    if (mode & 2)
        FuzzFiles::Write(secureName,
                         mode & 8 ? Orsel::SaveVaultCipher::Encipher(input, key) : std::string(input));

    SaveVault::ResetForTests();
    const auto loaded = Comparable(SaveVault::Records());
    SaveVault::EnableEncryption(mode & 16);
    SaveVault::DeleteKey("\x01never a key");
    if (!SaveVault::Flush()) std::abort();
    SaveVault::ResetForTests();
    if (!Same(Comparable(SaveVault::Records()), loaded)) std::abort();
    SaveVault::ResetForTests();
    return 0;
}
