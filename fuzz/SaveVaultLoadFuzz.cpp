// The save file's loader as a whole on arbitrary files: the plain file, the enciphered one or both,
// in release or development names; the deciphering and the checks; keeping an unusable file aside.
// Whatever loaded is written back and reads again the same, and nothing throws.
#include "framework/core/SaveVault.h"
#include "framework/core/SaveVaultCipher.h"
#include "fuzz/FuzzFiles.h"

#include "engine/core/Application.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t mode = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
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
