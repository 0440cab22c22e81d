/*
 * Shows a scene's message on its first start only, remembered by a flag in the key-value store,
 * and holds the game paused meanwhile. OKButton resumes play; WeaponsButton leaves for the menu's
 * shop instead.
 */
#include "game/menu/MessageCanvas.h"

#include "engine/core/KeyValueStore.h"
#include "engine/core/World.h"
#include "framework/services/LocalizationManager.h"
#include "game/SceneNames.h"
#include "game/audio/SoundController.h"
#include "game/menu/MainMenuNew.h"

void MessageCanvas::OnStart() {
    // One flag per scene: build index 3 puts "3" after the key's prefix.
    const std::string key = ShownMsgKey + std::to_string(Engine::World::Get().ActiveScene().buildIndex);
    if (Engine::KeyValueStore::GetInt(key, 0) != 0) {
        // A repeat visit takes the same path as a press, so the panel is hidden, the HUD shown and
        // time running.
        OKButton();
        return;
    }
    // Stored before the message is answered, so leaving by either button counts as seen.
    Engine::KeyValueStore::SetInt(key, 1);
    showPopMsg(heading, description);
    pauseGame();
}

void MessageCanvas::showPopMsg(const std::string& h, const std::string& d) {
    // Keyed by the English text, as the menu's messages; an untranslated one shows as written.
    using Orsel::LocalizationManager;
    if (msgHeading) msgHeading->text = LocalizationManager::GetLocalizedValueOr(h, h);
    if (msgDescription) msgDescription->text = LocalizationManager::GetLocalizedValueOr(d, d);
    if (msgPopup) msgPopup->SetActive(true);
}

void MessageCanvas::pauseGame() {
    Engine::World::Get().SetTimeScale(0);
    if (HUD) HUD->SetActive(false);
}

void MessageCanvas::resumeGame() {
    Engine::World::Get().SetTimeScale(1);
    if (HUD) HUD->SetActive(true);
}

void MessageCanvas::OKButton() {
    SoundController::PlayClick();
    if (msgPopup) msgPopup->SetActive(false);
    resumeGame();
}

void MessageCanvas::WeaponsButton() {
    SoundController::PlayClick();
    if (msgPopup) msgPopup->SetActive(false);
    // Set before the load, since the menu reads it in its OnStart.
    MainMenuNew::isWeaponPressed = true;
    Engine::World::Get().SetTimeScale(1);
    Engine::World::Get().LoadScene(kMenuSceneIndex);
}
