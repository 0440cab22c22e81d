/*
 * Builds an OrselSettings from a JSON document. FromJson starts from a default object and hands
 * each key to Reader, which leaves plain values to the engine's field reader and parses
 * enumerators, provider lists and fonts itself. An enumerator, list entry or font entry that can't
 * be used is reported and skipped, so the rest of the document still counts. The name tables serve
 * both directions, ParseEnum on the way in and ToString on the way out, and OrderOf answers from
 * the order in which the provider lists were read.
 */
#include "framework/core/OrselSettings.h"

#include "engine/core/AssetFields.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <optional>

namespace Orsel {
namespace {

// A name's position is its enumerator's integer value, since ParseEnum casts the index and
// ToString indexes by the value. The order here must therefore follow the enum declarations:
// "Ironsource" at index 2 becomes the enumerator with value 2.
constexpr const char* kAdProviderNames[] = {"LabCave", "AdMob", "Ironsource", "EngineAds"};
constexpr const char* kAnalyticsProviderNames[] = {"Facebook", "Firebase"};
constexpr const char* kBannerNames[] = {"top", "bottom"};

// An enumerator written by name or by its integer value.
template <class E, std::size_t N>
std::optional<E> ParseEnum(const nlohmann::json& value, const char* const (&names)[N]) {
    // Starting at -1 keeps an unread number out of range. With the two banner names, 0 and 1 are
    // accepted, while 2 or -1 gives nullopt.
    if (int i = -1; value.is_number()) {
        if (Engine::ReadJsonValue(value, i) && i >= 0 && i < static_cast<int>(N)) return static_cast<E>(i);
    } else if (value.is_string()) {
        // The comparison is exact, case included: "top" matches, "Top" does not.
        const auto text = value.get<std::string>();
        for (std::size_t i = 0; i < N; ++i)
            if (text == names[i]) return static_cast<E>(i);
    }
    return std::nullopt;
}

// The settings' own field kinds (enumerators, provider lists, fonts) on top of the engine's
// tolerant field reader.
class Reader : public Engine::AssetFields {
public:
    Reader(const nlohmann::json& json, const std::string& path)
        : AssetFields(json, "OrselSettings " + path) {}

    template <class T> void Field(const char* key, T& field) const { Read(key, field); }
    // Stores only the path; the asset is not fetched while the settings are read.
    template <class T> void Asset(const char* key, Engine::AssetRef<T>& field) const {
        Read(key, field.path);
    }
    // An absent key keeps the field's default silently; a value that matches no enumerator keeps
    // it too, but is reported.
    template <class E, std::size_t N>
    void Enum(const char* key, E& field, const char* const (&names)[N]) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (auto e = ParseEnum<E>(*value, names))
            field = *e;
        else
            Unusable(key);
    }
    // Entries are appended in document order, duplicates included. A bad entry leaves no gap:
    // "AdMob", "Nope", "Ironsource" yields two providers, with Ironsource at position 1.
    template <class E, std::size_t N>
    void EnumList(const char* key, std::vector<E>& field, const char* const (&names)[N]) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (!value->is_array()) return Unusable(key);
        for (const auto& item : *value) {
            if (auto e = ParseEnum<E>(item, names))
                field.push_back(*e);
            else
                Unusable(key);
        }
    }
    // A font entry that is not an object of strings is left out with a warning; the others stay.
    void Fonts(const char* key, std::vector<LocalizedFont>& fonts) const {
        const nlohmann::json* value = Find(key);
        if (!value) return;
        if (!value->is_array()) return Unusable(key);
        for (const auto& item : *value) {
            try {
                // value() returns "" for a missing key, so a font entry lacking one is still kept.
                // It throws when the item is not an object or the value is not a string, and that
                // happens before push_back changes the list.
                fonts.push_back({item.value("language", ""), item.value("font", "")});
            } catch (const nlohmann::json::exception&) {
                Unusable(key);
            }
        }
    }

private:
    // Treats an explicit null like a missing key, so neither is reported. The pointer returned
    // points into the document and is valid only as long as that is.
    const nlohmann::json* Find(const char* key) const {
        auto it = Json().find(key);
        return it == Json().end() || it->is_null() ? nullptr : &*it;
    }
};

} // namespace

// The index is not checked, so the value must be one of the enumerators named in the table.
const char* ToString(AdvertisementProviders p) { return kAdProviderNames[static_cast<int>(p)]; }
const char* ToString(AnalyticsProviders p) { return kAnalyticsProviderNames[static_cast<int>(p)]; }

// Never returns null: a document without usable keys yields the defaults. The path serves only as
// the label given to the field reader.
std::unique_ptr<OrselSettings> OrselSettings::FromJson(const nlohmann::json& json, const std::string& path) {
    auto s = std::make_unique<OrselSettings>();
    Reader r(json, path);
    r.Field("LoadAdvertisementModule", s->LoadAdvertisementModule);
    r.Field("enableInterstitial", s->enableInterstitial);
    r.Field("fromLevel", s->fromLevel);
    r.Field("enableRewardedVideo", s->enableRewardedVideo);
    r.Field("videoRewardAmount", s->videoRewardAmount);
    r.Field("enableBanner", s->enableBanner);
    r.Enum("bannerPosition", s->bannerPosition, kBannerNames);
    r.EnumList("advertisementProviders", s->advertisementProviders, kAdProviderNames);
    r.Field("LabCave_AppKeyAndroid", s->LabCave_AppKeyAndroid);
    r.Field("LabCave_AppKeyIOS", s->LabCave_AppKeyIOS);
    r.Field("AdMob_AppKeyAndroid", s->AdMob_AppKeyAndroid);
    r.Field("AdMob_AppKeyIOS", s->AdMob_AppKeyIOS);
    r.Field("Ironsource_AppKeyAndroid", s->Ironsource_AppKeyAndroid);
    r.Field("Ironsource_AppKeyIOS", s->Ironsource_AppKeyIOS);
    r.Field("EngineAds_GameIdAndroid", s->EngineAds_GameIdAndroid);
    r.Field("EngineAds_GameIdIOS", s->EngineAds_GameIdIOS);
    r.Field("activateLog", s->activateLog);
    r.Field("LoadAnalyticsModule", s->LoadAnalyticsModule);
    r.Asset("analyticsSettings", s->analyticsSettings);
    r.EnumList("analyticsProviders", s->analyticsProviders, kAnalyticsProviderNames);
    r.Field("AttributionConfigurationTemplate", s->AttributionConfigurationTemplate);
    r.Field("LoadRateManager", s->LoadRateManager);
    r.Asset("rateSettings", s->rateSettings);
    r.Field("LoadNotificationsModule", s->LoadNotificationsModule);
    r.Asset("notificationsSettings", s->notificationsSettings);
    r.Field("LoadLocalizationManager", s->LoadLocalizationManager);
    r.Field("localizationFile", s->localizationFile);
    r.Field("localizationLanguage", s->localizationLanguage);
    r.Fonts("localizedFonts", s->localizedFonts);
    r.Field("sceneToLoad", s->sceneToLoad);
    r.Field("animationTime", s->animationTime);
    r.Field("encryptedSaveVault", s->encryptedSaveVault);
    r.Asset("logoBackgroundSprite", s->logoBackgroundSprite);
    r.Asset("logoCorporationSprite", s->logoCorporationSprite);
    r.Asset("logoSoundClip", s->logoSoundClip);
    r.Field("splashPanel", s->splashPanel);
    return s;
}

// Zero-based position of the provider in the configured list, or -1 when it is not listed. For
// AdMob, LabCave this gives AdMob 0, LabCave 1 and Ironsource -1; a provider listed twice gets its
// first position.
int OrselSettings::OrderOf(AdvertisementProviders provider) const {
    auto it = std::find(advertisementProviders.begin(), advertisementProviders.end(), provider);
    return it == advertisementProviders.end() ? -1 : static_cast<int>(it - advertisementProviders.begin());
}

// Same rule for the analytics list: with only Firebase configured, Firebase gives 0 and Facebook
// -1.
int OrselSettings::OrderOf(AnalyticsProviders provider) const {
    auto it = std::find(analyticsProviders.begin(), analyticsProviders.end(), provider);
    return it == analyticsProviders.end() ? -1 : static_cast<int>(it - analyticsProviders.begin());
}

} // namespace Orsel
