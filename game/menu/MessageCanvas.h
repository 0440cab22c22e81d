#pragma once
// A level's target message: shown on the first visit of the level scene only (across launches),
// with the level frozen until the player dismisses it.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

#include <string>

class MessageCanvas : public Engine::Component {
public:
    static constexpr const char* ShownMsgKey = "shownMsg";

    Engine::Ref<Engine::GameObject> HUD;
    Engine::Ref<Engine::GameObject> msgPopup;
    Engine::Ref<Engine::Text> msgHeading;
    Engine::Ref<Engine::Text> msgDescription;
    std::string heading = "TARGET!";
    std::string description = "Find and Eliminate all the Enemies";

    void OKButton();
    void WeaponsButton();
    void showPopMsg(const std::string& heading, const std::string& description);
    void pauseGame();
    void resumeGame();

    void OnStart() override;
};
