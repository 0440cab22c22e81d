// Placeholder level scenes: level N at build index N + 1, named "Level" + N.
#include "engine/ui/Canvas.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MessageCanvas.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/PlaceholderLevel.h"
#include "game/scenes/UiBuilder.h"

using namespace UiBuilder;
using Engine::GameObject;
using Engine::Ref;
using Engine::World;

namespace {

void BuildLevel(World& world, int level) {
    auto& root = Panel(world, "Level", nullptr, {}, {1280, 720});
    root.AddComponent<Engine::Canvas>();
    auto& placeholder = root.AddComponent<PlaceholderLevel>();
    placeholder.level = level;
    placeholder.title = &Label(world, "Title", root, "Level " + std::to_string(level), {0, 300}, 48);

    auto& hud = Panel(world, "HUD", &root, {}, {1280, 720});
    const Ref<PlaceholderLevel> ref(&placeholder);
    MakeButton(world, "Menu", hud, "MENU",
               [ref] {
                   if (ref) ref->Menu();
               },
               {-200, -250});
    MakeButton(world, "Next", hud, "NEXT",
               [ref] {
                   if (ref) ref->Next();
               },
               {200, -250});

    auto& messages = root.AddComponent<MessageCanvas>();
    messages.HUD = &hud;
    auto& popup = Panel(world, "Message", &root, {}, {700, 360});
    Backdrop(popup);
    messages.msgHeading = &Label(world, "Heading", popup, "", {0, 110}, 44);
    messages.msgHeading->GetComponent<Engine::RectTransform>()->sizeDelta = {640, 60};
    messages.msgDescription = &Label(world, "Description", popup, "", {0, 10});
    messages.msgDescription->GetComponent<Engine::RectTransform>()->sizeDelta = {640, 140};
    const Ref<MessageCanvas> messagesRef(&messages);
    MakeButton(world, "OK", popup, "OK",
               [messagesRef] {
                   if (messagesRef) messagesRef->OKButton();
               },
               {-130, -120}, {200, 80});
    MakeButton(world, "Weapons", popup, "WEAPONS",
               [messagesRef] {
                   if (messagesRef) messagesRef->WeaponsButton();
               },
               {130, -120}, {200, 80});
    popup.SetActive(false);
    messages.msgPopup = &popup;
}

} // namespace

void RegisterLevelScenes(World& world) {
    for (int level = 1; level <= LevelSelection::LevelCount; ++level)
        world.RegisterScene(level + 1, "Level" + std::to_string(level),
                            [level](World& w) { BuildLevel(w, level); });
}
