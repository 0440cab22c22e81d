/*
 * Turns a JSON table into a key-to-text map and answers static lookups from it through the one
 * live manager. A load goes from LoadLocalizedText into the routine AsyncLoadLocalizedText, which
 * reads a file or waits for a web request and hands the text to TakeTable for parsing, filling and
 * cutting. The start's load is held back by a flag that BeginStartLoad clears, so the delayed
 * routine and an early lookup can both ask for it. isReady guards the map: it turns false when a
 * load begins and true only once one has succeeded.
 */
#include "framework/services/LocalizationManager.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/web/WebRequest.h"
#include "framework/core/LogoSceneManager.h"
#include "framework/core/SingletonComponent.h"

#include <filesystem>

namespace Orsel {
namespace {
Engine::Ref<LocalizationManager> live;

// A static object, because the accessors below return references into it when no settings are set.
const OrselSettings& Defaults() {
    static const OrselSettings defaults;
    return defaults;
}

bool IsUrl(const std::string& path) {
    return path.find("://") != std::string::npos || path.find(":///") != std::string::npos;
}

bool HasLanguage(const LocalizationData& data, const std::string& language) {
    for (const LocalizationItem& item : data.items)
        for (const LanguageItem& translation : item.localized_values)
            if (translation.language == language) return true;
    return false;
}
} // namespace

LocalizationManager* LocalizationManager::instance() { return live.Get(); }

void LocalizationManager::OnCreate() { ClaimSingleton(live, *this); }

void LocalizationManager::OnDestroy() {
    // A duplicate being destroyed must not unregister the manager that is still live.
    if (live.Get() == this) live.Reset();
}

void LocalizationManager::OnStart() {
    if (!settings)
        if (auto* logo = GetComponentInParent<LogoSceneManager>()) settings = logo->settings();
    if (settings && settings->LoadLocalizationManager && !localizationFile().empty()) {
        startLoadWaiting = true;
        StartRoutine(StartLoadAfterAFrame());
    }
}

Engine::Routine LocalizationManager::StartLoadAfterAFrame() {
    co_await Engine::NextFrame{};
    BeginStartLoad();
}

// Runs the waiting load at most once: whichever of the delayed routine and the first lookup comes
// second finds the flag cleared.
void LocalizationManager::BeginStartLoad() {
    if (!startLoadWaiting) return;
    startLoadWaiting = false;
    LoadLocalizedText(localizationFile(), ChosenLanguage());
}

LocalizationManager* LocalizationManager::Serving() {
    LocalizationManager* manager = instance();
    if (manager) manager->BeginStartLoad();
    return manager;
}

const std::string& LocalizationManager::localizationFile() const {
    return (settings ? *settings : Defaults()).localizationFile;
}
const std::string& LocalizationManager::localizationLanguage() const {
    return (settings ? *settings : Defaults()).localizationLanguage;
}
const std::vector<LocalizedFont>& LocalizationManager::localizedFonts() const {
    return (settings ? *settings : Defaults()).localizedFonts;
}

void LocalizationManager::LoadLocalizedText(const std::string& fileName, const std::string& language) {
    startLoadWaiting = false;
    // The routine runs at once up to its first wait, so the table is emptied before this returns.
    StartRoutine(AsyncLoadLocalizedText(fileName, language));
}

// The parameters are taken by value because the routine can outlive its caller across the wait,
// where references to the caller's strings could dangle.
Engine::Routine LocalizationManager::AsyncLoadLocalizedText(std::string fileName, std::string language) {
    // Lowered before the table is emptied and raised only on the last line, so any early exit
    // leaves the lookups answering as if there were no table.
    isReady = false;
    localizedText = {};
    const std::string file = fileName + ".json";
    const std::string path =
        (std::filesystem::path(Engine::Application::streamingAssetsPath()) / file).string();
    std::string text;
    if (IsUrl(path)) {
        // A packaged application's streaming assets are read through a request.
        const auto request = Engine::WebRequest::Get(path);
        co_await Engine::WaitForRequest{request};
        if (request->result() != Engine::WebRequest::Result::Success) {
            Engine::Log::Error(
                "LocalizationManager: the request for " + path + " failed: " + request->error(), this);
            co_return;
        }
        text = request->text();
    } else if (const auto read = Engine::Resources::ReadContent(path, text);
               read != Engine::ContentRead::Read) {
        if (read == Engine::ContentRead::Missing) Engine::Log::Error(MissingFileLog + file, this);
        co_return;
    }
    if (!TakeTable(text, language)) co_return;
    Engine::Log::Info(LoadedLog + std::to_string(localizedText.size()) + " entries", this);
    isReady = true;
}

bool LocalizationManager::TakeTable(const std::string& text, const std::string& language) {
    LocalizationData data;
    std::string error;
    // Passing the language drops the other translations during the parse, so HasLanguage below
    // sees only entries of the requested one.
    if (!LocalizationData::Parse(text, data, error, &language)) {
        Engine::Log::Error("LocalizationManager: the table cannot be read: " + error, this);
        return false;
    }
    // A language the table does not have (a typo in the settings, or a stored choice from a newer
    // table) falls back to the base texts; say so, or the screens look untranslated for no reason.
    if (language != "base" && language != data.base_language && !HasLanguage(data, language))
        Engine::Log::Warning("LocalizationManager: the table has no texts in \"" + language +
                                 "\"; the base texts are shown",
                             this);
    std::string duplicate;
    // On a duplicate key the entries added so far stay in localizedText, but isReady remains
    // false, so the lookups do not serve them.
    if (!FillLocalizedTable(data, language, localizedText, duplicate)) {
        Engine::Log::Error("LocalizationManager: the key \"" + duplicate + "\" is listed twice", this);
        return false;
    }
    CutLongTexts();
    return true;
}

void LocalizationManager::CutLongTexts() {
    constexpr std::size_t named = 5; // keys named one by one; the rest are counted
    std::size_t cut = 0;
    for (auto& [key, text] : localizedText) {
        if (text.size() <= MaxTextBytes) continue;
        const std::size_t length = text.size();
        // The text is longer than the limit, so text[end] is a valid read. UTF-8 continuation
        // bytes have the top bits 10; a three-byte character starting at 4095 has one at 4096, so
        // end steps back to 4095 and the whole character goes.
        std::size_t end = MaxTextBytes;
        // Never in the middle of a character: back to the start of the one that does not fit.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
            --end;
        text.resize(end);
        if (++cut <= named)
            Engine::Log::Warning("LocalizationManager: the text of \"" + key + "\" is " +
                                     std::to_string(length) + " bytes long; it is cut to " +
                                     std::to_string(end),
                                 this);
    }
    // With seven long texts, five get a line of their own and this one reports the other 2.
    if (cut > named)
        Engine::Log::Warning("LocalizationManager: " + std::to_string(cut - named) +
                                 " more texts are cut to " + std::to_string(MaxTextBytes) + " bytes",
                             this);
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) {
    const LocalizationManager* manager = Serving();
    // Serving may have just started the load; one read from a plain file has no wait in it and is
    // finished by now, while a web request can still be pending.
    if (!manager || !manager->isReady) return {};
    const auto it = manager->localizedText.find(key);
    if (it != manager->localizedText.end()) return it->second;
    return std::string(missingTextString) + " [" + key + "]";
}

std::string LocalizationManager::GetLocalizedValueOr(const std::string& key, const std::string& fallback) {
    const LocalizationManager* manager = Serving();
    if (!manager || !manager->isReady) return fallback;
    const auto it = manager->localizedText.find(key);
    return it != manager->localizedText.end() ? it->second : fallback;
}

std::string LocalizationManager::GetLocalizedFont() {
    const LocalizationManager* manager = Serving();
    if (!manager || !manager->isReady) return {};
    for (const LocalizedFont& entry : manager->localizedFonts())
        if (entry.language == manager->localizationLanguage()) return entry.font;
    return {};
}

std::string LocalizationManager::ChosenLanguage() {
    // An empty stored string counts as no choice and falls through to the settings' language.
    if (auto chosen = Engine::KeyValueStore::FindString(LanguageKey); chosen && !chosen->empty())
        return *chosen;
    const LocalizationManager* manager = instance();
    return manager ? manager->localizationLanguage() : Defaults().localizationLanguage;
}

void LocalizationManager::SwitchLanguage(const std::string& language) {
    // Stored before the manager is looked up, so a choice made while none is live still applies to
    // a later start.
    Engine::KeyValueStore::SetString(LanguageKey, language);
    Engine::KeyValueStore::Save();
    LocalizationManager* manager = instance();
    if (!manager) return;
    if (manager->localizationFile().empty()) {
        Engine::Log::Warning("LocalizationManager: no localization file is configured", manager);
        return;
    }
    // This also clears a start's load that is still waiting, so the table is not loaded a second
    // time a frame later.
    manager->LoadLocalizedText(manager->localizationFile(), language);
}

} // namespace Orsel
