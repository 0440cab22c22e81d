/*
 * Builds the first scene as two separate object trees: "Bootstrap", which carries the logo
 * manager, the dispatcher and the other managers, and "LogoCanvas", which carries what the player
 * sees. The logo parts are created first and then linked to the manager on the other root. The
 * remaining managers are attached last, through the three Attach functions.
 */
#include "game/scenes/BootstrapScene.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/AnimationEvent.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/DontDestroyOnLoad.h"
#include "framework/core/LogoSceneManager.h"
#include "game/scenes/BootstrapParts.h"
#include "game/scenes/LogoIntro.h"

namespace {

// Anchors in opposite corners with a zero sizeDelta make the rectangle take exactly its parent's
// size, whatever the screen.
Engine::RectTransform& Stretch(Engine::GameObject& object) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    return rect;
}

} // namespace

void BuildBootstrapScene(Engine::World& world) {
    auto& root = world.CreateObject("Bootstrap");
    auto& logoManager = root.AddComponent<Orsel::LogoSceneManager>();
    // Keeps this root alive when the next scene loads; the children added below it by the Attach
    // functions stay with it.
    root.AddComponent<Orsel::DontDestroyOnLoad>();
    root.AddComponent<Orsel::Dispatcher>();

    // The logo screen lives in its own root so that it leaves with the bootstrap scene while the
    // managers under "Bootstrap" stay.
    auto& canvas = world.CreateObject("LogoCanvas");
    canvas.AddComponent<Engine::Canvas>().sortingOrder = 100;
    Stretch(canvas);
    auto& background = world.CreateObject("Background", &canvas);
    Stretch(background);
    auto& backgroundImage = background.AddComponent<Engine::Image>();
    auto& logo = world.CreateObject("Logo", &background);
    auto& logoRect = logo.AddComponent<Engine::RectTransform>();
    // Unlike the background, the logo keeps a fixed size and does not stretch with the screen.
    logoRect.sizeDelta = {512, 512};
    auto& logoImage = logo.AddComponent<Engine::Image>();
    auto& logoGroup = logo.AddComponent<Engine::CanvasGroup>();
    auto& audio = logo.AddComponent<Engine::AudioSource>();
    auto& soundEvent = logo.AddComponent<Orsel::AnimationEvent>();
    soundEvent.logoSound = &audio;
    auto& intro = logo.AddComponent<LogoIntro>();
    intro.group = &logoGroup;
    intro.soundEvent = &soundEvent;

    // The manager was added before these parts existed, so its references are filled in here. The
    // audio source is the same one that soundEvent uses.
    logoManager.backgroundImage = &backgroundImage;
    logoManager.logoImage = &logoImage;
    logoManager.audioSource = &audio;

    AttachEngagement(root);
    AttachAdvertisingAndAnalytics(root);
    AttachServices(root);
}
