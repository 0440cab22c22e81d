// Every reader of the game's data assets on arbitrary JSON: the settings asset and its sub-assets,
// the weapon catalogue and its weapons, the SDK stand-ins' configurations, pictures, and the
// application settings. The first byte picks the reader; bad content gives defaults and warnings,
// never a crash or an exception out of the loader.
#include "framework/analytics/AnalyticsSettings.h"
#include "framework/core/OrselSettings.h"
#include "framework/services/NotificationsSettings.h"
#include "framework/services/RateSettings.h"
#include "fuzz/FuzzFiles.h"
#include "game/Weapon.h"
#include "game/WeaponsInfo.h"
#include "sdk/ads/AdMediationConfig.h"
#include "sdk/crosspromo/CrossPromoConfig.h"

#include "engine/core/Application.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class T> void Load(std::string_view input) {
    FuzzFiles::Write("Asset.json", input);
    Engine::Resources::Load<T>("Asset");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    FuzzFiles::Clear();
    Engine::Resources::Unload();
    Engine::Resources::SetContentRoot(FuzzFiles::Scratch());
    // A weapon that a catalogue under test may list.
    FuzzFiles::Write("W/Pistol.json", R"({"type": "Weapon", "weaponName": "PISTOL", "price": 0})");
    switch (data[0] % 10) {
    case 0:
        Load<Orsel::OrselSettings>(input);
        break;
    case 1:
        Load<Orsel::AnalyticsSettings>(input);
        break;
    case 2:
        Load<Orsel::RateSettings>(input);
        break;
    case 3:
        Load<Orsel::NotificationsSettings>(input);
        break;
    case 4:
        Load<Weapon>(input);
        break;
    case 5:
        Load<WeaponsInfo>(input);
        break;
    case 6:
        Load<Sdk::AdMediationConfig>(input);
        break;
    case 7:
        Load<Sdk::CrossPromoConfig>(input);
        break;
    case 8:
        Load<Engine::Sprite>(input);
        break;
    default:
        FuzzFiles::Write("Application.json", input);
        Engine::Application::LoadSettings();
        Engine::Application::Setting("saveVaultPassword");
        Engine::Application::productName();
        break;
    }
    return 0;
}
