/*
 * Carries the boot sequence from settings to the first scene. OnCreate applies the settings to the
 * save vault and the logo's components, then OnStart schedules a single delayed step, either
 * LoadSplash or LoadScene. LoadSplash in turn leads to LoadScene, by a button click or by a second
 * wait. Each step fetches the settings through settings() and does nothing further when that
 * returns null.
 */
#include "framework/core/LogoSceneManager.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/core/SaveVault.h"

namespace Orsel {

// The scene's own reference wins over the resource. Only a success is cached, so after a failure
// each call searches, logs and requests the quit again.
OrselSettings* LogoSceneManager::settings() {
    if (_settings) return _settings;
    _settings = settings_KRT;
    if (!_settings) _settings = Engine::Resources::Load<OrselSettings>(kSettingsResource);
    if (!_settings) {
        Engine::Log::Error(kSettingsNotFound, this);
        Engine::Application::Quit(-1);
        return nullptr;
    }
    return _settings;
}

std::string LogoSceneManager::sceneToLoad() {
    auto* s = settings();
    return s ? s->sceneToLoad : std::string();
}
int LogoSceneManager::animationTime() {
    auto* s = settings();
    return s ? s->animationTime : 0;
}
// Without settings the answer is true, so encryption counts as on.
bool LogoSceneManager::encryptedSaveVault() {
    auto* s = settings();
    return s ? s->encryptedSaveVault : true;
}

void LogoSceneManager::OnCreate() {
    OrselSettings* s = settings();
    if (!s) return;
    SaveVault::EnableEncryption(s->encryptedSaveVault);
    Engine::Image* background = backgroundImage.Get();
    // The background stays inactive until the sprites and the clip are assigned, and is switched
    // on last.
    if (background) background->gameObject().SetActive(false);
    if (background) background->sprite = s->logoBackgroundSprite.Get();
    if (Engine::Image* logo = logoImage.Get()) {
        logo->sprite = s->logoCorporationSprite.Get();
        logo->preserveAspect = true;
    }
    if (Engine::AudioSource* source = audioSource.Get()) source->clip = s->logoSoundClip.Get();
    if (background) background->gameObject().SetActive(true);
}

void LogoSceneManager::OnStart() {
    OrselSettings* s = settings();
    if (!s) return;
    if (!s->AttributionConfigurationTemplate.empty())
        Engine::World::Get().Instantiate(s->AttributionConfigurationTemplate, &gameObject());
    // An empty scene name also skips the splash panel, so the logo stays up.
    if (s->sceneToLoad.empty()) return;
    const float wait = static_cast<float>(s->animationTime);
    if (!s->splashPanel.empty())
        Invoke([this] { LoadSplash(); }, wait);
    else
        Invoke([this] { LoadScene(); }, wait);
}

void LogoSceneManager::LoadSplash() {
    OrselSettings* s = settings();
    if (!s) return;
    // The splash becomes a sibling of the background when that has a parent, otherwise a child of
    // this object.
    Engine::GameObject* parent = &gameObject();
    if (Engine::Image* background = backgroundImage.Get(); background && background->gameObject().Parent())
        parent = background->gameObject().Parent();
    Engine::GameObject* splash = Engine::World::Get().Instantiate(s->splashPanel, parent);
    Engine::Button* button = splash ? splash->GetComponentInChildren<Engine::Button>(false) : nullptr;
    // Without a button nothing could lead on from the splash, so the scene loads after another
    // full wait: an animationTime of 3 gives 3 before the splash and 3 after it.
    if (!button) {
        Invoke([this] { LoadScene(); }, static_cast<float>(s->animationTime));
        return;
    }
    button->onClick.AddListener(Engine::ClickEvent::Listener::Bind(this, &LogoSceneManager::LoadScene));
}

void LogoSceneManager::LoadScene() {
    const std::string scene = sceneToLoad();
    if (!scene.empty()) Engine::World::Get().LoadScene(scene);
}

} // namespace Orsel
