#pragma once
// The menu's pop-up panels: the exit question, the message pop-up and the rate dialog. They keep
// their object when hidden, so that they can be shown again; a dialog made from a template (the
// rate dialog) is destroyed once its fade-out is over.
#include "framework/ui/Popup.h"

class MenuPopup : public Orsel::Popup {
public:
    // How the menu's panels appear: a quarter of a second, the content growing a little past its
    // size before it settles.
    static constexpr float AnimDuration = 0.25f;
    static Engine::AnimationCurve GrowCurve();

    bool destroyWhenHidden = false;

    // Shows the panel; one on its way out comes back at once. False when it is already up.
    bool Open();

protected:
    void OnHiding() override {}
    void OnHidden() override;
};
