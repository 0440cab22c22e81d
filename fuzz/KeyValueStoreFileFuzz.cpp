// The engine's key-value store on an arbitrary settings file: whatever loads is saved again in a
// form that loads back whole (no entry skipped, nothing kept aside as damaged).
#include "fuzz/FuzzFiles.h"

#include "engine/core/Application.h"
#include "engine/core/KeyValueStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Engine::KeyValueStore;
    FuzzFiles::Clear();
    Engine::Application::SetPersistentDataPath(FuzzFiles::Scratch());
    FuzzFiles::Write("settings.json", std::string_view(reinterpret_cast<const char*>(data), size));
    KeyValueStore::Unload();
    KeyValueStore::HasKey("LastLevel");
    // A change makes the save write the whole table.
    KeyValueStore::SetInt("fuzz", 1);
    if (!KeyValueStore::Save()) std::abort();
    const auto damaged = std::filesystem::path(FuzzFiles::Scratch()) / "settings.json.damaged";
    std::filesystem::remove(damaged);
    KeyValueStore::Unload();
    if (KeyValueStore::GetInt("fuzz", 0) != 1) std::abort();
    if (std::filesystem::exists(damaged)) std::abort();
    KeyValueStore::Unload();
    return 0;
}
