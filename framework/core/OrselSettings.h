#pragma once
// The framework's single configuration asset ("KRTSettings"). Read-only at run time; the field
// order is the asset's order.
#include "engine/audio/AudioClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"

#include <string>
#include <vector>

namespace Orsel {

class AnalyticsSettings;
class RateSettings;
class NotificationsSettings;

enum class AdvertisementProviders { LabCave = 0, AdMob = 1, Ironsource = 2, EngineAds = 3 };
enum class AnalyticsProviders { Facebook = 0, Firebase = 1 };
enum class BannerPosition { top = 0, bottom = 1 };

const char* ToString(AdvertisementProviders provider);
const char* ToString(AnalyticsProviders provider);

// A font per language, used by localisation.
struct LocalizedFont {
    std::string language;
    std::string font;
};

class OrselSettings : public Engine::Asset {
public:
    static constexpr const char* TypeName = "OrselSettings";
    // Unknown fields are ignored; a value of the wrong type or an unknown enumerator keeps the
    // field's default and logs a warning naming the field.
    static std::unique_ptr<OrselSettings> FromJson(const nlohmann::json& json, const std::string& path);

    bool LoadAdvertisementModule = false;
    bool enableInterstitial = true;
    int fromLevel = 0;
    bool enableRewardedVideo = true;
    int videoRewardAmount = 0;
    bool enableBanner = true;
    BannerPosition bannerPosition = BannerPosition::bottom;
    std::vector<AdvertisementProviders> advertisementProviders;
    std::string LabCave_AppKeyAndroid;
    std::string LabCave_AppKeyIOS;
    std::string AdMob_AppKeyAndroid;
    std::string AdMob_AppKeyIOS;
    std::string Ironsource_AppKeyAndroid;
    std::string Ironsource_AppKeyIOS;
    std::string EngineAds_GameIdAndroid;
    std::string EngineAds_GameIdIOS;
    bool activateLog = false;
    bool LoadAnalyticsModule = false;
    Engine::AssetRef<AnalyticsSettings> analyticsSettings;
    std::vector<AnalyticsProviders> analyticsProviders;
    std::string AttributionConfigurationTemplate; // object template name, empty when none
    bool LoadRateManager = false;
    Engine::AssetRef<RateSettings> rateSettings;
    bool LoadNotificationsModule = false;
    Engine::AssetRef<NotificationsSettings> notificationsSettings;
    bool LoadLocalizationManager = false;
    std::string localizationFile;
    std::string localizationLanguage = "base";
    std::vector<LocalizedFont> localizedFonts;
    std::string sceneToLoad;
    int animationTime = 3;
    bool encryptedSaveVault = true;
    Engine::AssetRef<Engine::Sprite> logoBackgroundSprite;
    Engine::AssetRef<Engine::Sprite> logoCorporationSprite;
    Engine::AssetRef<Engine::AudioClip> logoSoundClip;
    std::string splashPanel; // object template name, empty when none

    // Position of a provider in its list (its first occurrence), or -1.
    int OrderOf(AdvertisementProviders provider) const;
    int OrderOf(AnalyticsProviders provider) const;
};

} // namespace Orsel
