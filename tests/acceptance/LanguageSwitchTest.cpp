// The player switches the game to Spanish in the settings, plays, and switches back; the choice
// outlives the launch.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using TestSupport::Run;
using TestSupport::RunResult;
using TestSupport::TempDir;

namespace {

// Runs the headless game on scripts that tap the language button and then read back the texts on
// screen. Each script is written into the data folder before the launch, and the options of a
// single test follow the common ones. The two launches of the first test share one data folder, so
// the language chosen in the first is the one the second opens with. The other test launches
// against its own copy of the content, in which the text table has been replaced.
RunResult RunScript(const TempDir& data, const std::string& name, const std::string& script,
                    const std::vector<std::string>& extra = {}) {
    const std::string file = data.File(name);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game starts and reads it.
    std::ofstream(file) << script;
    std::vector<std::string> args{"--headless",    "--data-dir", data.Path(), "--device-id",
                                  "language-test", "--script",   file};
    args.insert(args.end(), extra.begin(), extra.end());
    return Run("shooter", args);
}

} // namespace

TEST(LanguageSwitch, ShowsTheMenuAndALevelInSpanishAndBackInEnglish) {
    TempDir data;
    // Choosing a language leaves SettingsPanel inactive, so the script opens it again before it
    // reads the Spanish labels there. Sound is tapped twice, once to see NO and once to put it
    // back.
    auto r = RunScript(data, "spanish.txt", R"(wait 4
expect MainPanel/Play text PLAY
tap MainPanel/Settings
frames 1
expect SettingsPanel/LanguageLabel text LANGUAGE
expect SettingsPanel/Language text ENGLISH
tap SettingsPanel/Language
frames 2
expect MainPanel/Play text JUGAR
expect MainPanel/Weapons text ARMAS
expect MainPanel/Settings text AJUSTES
expect MainPanel/Quit text SALIR
expect SettingsPanel inactive
tap MainPanel/Settings
frames 1
expect SettingsPanel/LanguageLabel text IDIOMA
expect SettingsPanel/Language text ESPAÑOL
expect SettingsPanel/Close text CERRAR
expect SettingsPanel/Music text SÍ
tap SettingsPanel/Sound
frames 1
expect SettingsPanel/Sound text NO
tap SettingsPanel/Sound
frames 1
tap SettingsPanel/Close
tap MainPanel/Weapons
frames 1
expect Shop/Title text TIENDA DE ARMAS
expect Shop/Equip text EQUIPADA
expect Shop/WeaponName text PISTOLA
expect Shop/Weapon4 text FUSIL DE PRECISIÓN
expect Back text ATRÁS
tap Shop/Weapon5
tap Shop/Buy
expect Message/Heading text ¡INFO!
expect Message/Description text Necesitas más dinero
tap Message/OK
tap Back
tap MainPanel/Play
frames 1
expect Levels/Title text ELIGE NIVEL
tap Level1
frames 1
expect Start text EMPEZAR
tap Start
wait 1
expect UI/Message/Heading text ¡OBJETIVO!
expect UI/Message/Description text Encuentra y elimina a todos los enemigos
tap UI/Message/OK
frames 1
tap HUD/Pause
frames 1
expect UI/PausePanel/Resume text CONTINUAR
expect UI/PausePanel/Restart text REINICIAR
tap UI/PausePanel/Resume
frames 1
autoplay 60
wait 2.5
expect UI/GameWin/Title text NIVEL SUPERADO
quit
)");
    // A failure ends the test here, since the second launch depends on the Spanish setting that
    // this one leaves in the folder.
    ASSERT_EQ(r.exitCode, 0) << r.output;

    // The next launch opens in Spanish; switching again brings English back.
    r = RunScript(data, "english.txt", R"(wait 4
expect MainPanel/Play text JUGAR
tap MainPanel/Settings
tap SettingsPanel/Language
frames 2
expect MainPanel/Play text PLAY
expect MainPanel/Weapons text WEAPONS
tap MainPanel/Quit
frames 1
expect ExitPopup/Window/Question text Do you really want to quit?
expect ExitPopup/Window/Yes text YES
quit
)");
    ASSERT_EQ(r.exitCode, 0) << r.output;
}

TEST(LanguageSwitch, ADamagedTableLeavesTheMenuInEnglishAndTheSwitchGoesOn) {
    TempDir data, content;
    std::filesystem::copy(TestSupport::ContentDir(), content.Path(),
                          std::filesystem::copy_options::recursive);
    // Opening the file for output empties it, so the copied table is replaced whole. The new text
    // is valid JSON, but its one item has a number as its key and no translation, so the shape of
    // the table is at fault and not its syntax.
    std::ofstream(content.File("StreamingAssets/Localization.json")) << R"({"items": [{"key": 5}]})";
    const auto r = RunScript(data, "damaged.txt", R"(wait 4
expect-log the table cannot be read
expect MainPanel/Play text PLAY
tap MainPanel/Settings
expect SettingsPanel/Close text CLOSE
tap SettingsPanel/Language
frames 2
expect MainPanel/Play text PLAY
quit
)",
                             {"--content-dir", content.Path()});
    ASSERT_EQ(r.exitCode, 0) << r.output;
}
