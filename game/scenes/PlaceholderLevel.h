#pragma once
// Stands in for a level's controller until the levels are built: shows which level is loaded,
// turns the music down as a level does, and offers the level's ways back to the menu.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class PlaceholderLevel : public Engine::Component {
public:
    int level = 1;
    Engine::Ref<Engine::Text> title;

    // As the level controller's Menu and Next: back to the main panel, or to the level list.
    void Menu();
    void Next();

    void OnStart() override;
};
