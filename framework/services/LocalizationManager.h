#pragma once
// The game's display texts in one language, loaded from a JSON table in the streaming-assets
// folder. Lookups are static and synchronous; a load runs as a routine and, until it has finished,
// every lookup yields empty text. Labels take their text through LocalizedText.
//
// When the module is switched on in the settings, the manager loads the settings' file in the
// player's chosen language (kept in the engine's store) or else the settings' language: a frame
// after it starts, or at the first lookup before that, whichever comes first. The first frame is
// not held up by the parse, and a label that starts before it still finds its text. SwitchLanguage
// keeps a new choice and reloads.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/core/OrselSettings.h"
#include "framework/services/LocalizationData.h"

#include <cstddef>
#include <string>
#include <vector>

namespace Orsel {

class LocalizationManager : public Engine::Component {
public:
    static constexpr const char* missingTextString = "Localized text not found";
    static constexpr const char* MissingFileLog = "Cannot find localization file ";
    static constexpr const char* LoadedLog = "Data loaded, dictionary contains: ";
    static constexpr const char* LanguageKey = "LocalizationManager::language";
    // The longest text served, in bytes. A label shows a line or a few; a table with a text of
    // megabytes (damaged, or made to harm) must not make each drawing of it cost seconds.
    static constexpr std::size_t MaxTextBytes = 4096;

    // Set by the scene, or taken from the bootstrap object above the manager at start.
    OrselSettings* settings = nullptr;

    static LocalizationManager* instance();

    // Starts loading "<streaming assets>/<fileName>.json" in `language`; returns at once. It takes
    // the place of the start's load when that has not begun.
    void LoadLocalizedText(const std::string& fileName, const std::string& language);
    // The text for `key`: empty without a ready manager; "Localized text not found [key]" for a
    // key that the table lacks.
    static std::string GetLocalizedValue(const std::string& key);
    // For texts the code writes: the table's text, or `fallback` without a ready manager or when
    // the table lacks the key, so that an untranslated text still reads as written.
    static std::string GetLocalizedValueOr(const std::string& key, const std::string& fallback);
    // The font of the settings' language; empty (none) without a ready manager or a match.
    static std::string GetLocalizedFont();
    // Takes the start's load first when it has not begun, as the lookups do.
    bool IsReady() {
        BeginStartLoad();
        return isReady;
    }

    const std::string& localizationFile() const;
    const std::string& localizationLanguage() const;
    const std::vector<LocalizedFont>& localizedFonts() const;

    // The language the game is shown in: the player's choice, else the settings' language.
    static std::string ChosenLanguage();
    // Keeps the player's choice and reloads the settings' file in it.
    static void SwitchLanguage(const std::string& language);

    std::size_t EntryCount() const { return localizedText.size(); }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    // The live manager, its start's load begun if it was still waiting.
    static LocalizationManager* Serving();
    void BeginStartLoad();
    Engine::Routine StartLoadAfterAFrame();
    Engine::Routine AsyncLoadLocalizedText(std::string fileName, std::string language);
    // Maps the text onto the table; false (with an error line) when it cannot.
    bool TakeTable(const std::string& text, const std::string& language);
    // Cuts the texts longer than MaxTextBytes, with a warning.
    void CutLongTexts();

    LocalizedTextTable localizedText;
    bool isReady = false;
    bool startLoadWaiting = false;
};

} // namespace Orsel
