#pragma once
// The bootstrap scene's root component: resolves the framework settings, switches the save
// file's encryption, shows the logo, creates the attribution configuration and, after the logo
// wait, shows the splash panel or loads the first game scene.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "framework/core/OrselSettings.h"

namespace Orsel {

class LogoSceneManager : public Engine::Component {
public:
    static constexpr const char* kSettingsResource = "KRTSettings";
    static constexpr const char* kSettingsNotFound = "KRT Settings not found!";

    OrselSettings* _settings = nullptr;
    OrselSettings* settings_KRT = nullptr; // set by the scene; may be empty
    Engine::Ref<Engine::Image> backgroundImage;
    Engine::Ref<Engine::Image> logoImage;
    Engine::Ref<Engine::AudioSource> audioSource;

    // The resolved settings, or nullptr after "KRT Settings not found!" (quit with -1 requested).
    OrselSettings* settings();
    std::string sceneToLoad();
    int animationTime();
    bool encryptedSaveVault();

    void LoadSplash();
    void LoadScene();

    void OnCreate() override;
    void OnStart() override;
};

} // namespace Orsel
