#pragma once
// The base of the framework's pop-up panels: shown with a fade-in and a scale-up of its content,
// hidden with a fade-out; it hands input data to the panel when shown and the outcome to a
// callback when hidden. A panel of this class destroys itself when hidden (its OnHiding); a
// derived panel that keeps its object returns to Hidden at the end of the fade and can be shown
// again. While it fades out the panel takes no taps and lets them through to what lies under it.
//
//   Shown (as created) --Initialize--> Hidden --Show--> Showing --(scale-up done)--> Shown
//   Showing or Shown --Hide--> Hidding --(fade-out done)--> Hidden
#include "engine/ui/AnimationCurve.h"
#include "framework/ui/UIComponent.h"

#include <any>
#include <functional>
#include <vector>

namespace Engine {
class RectTransform;
}

namespace Orsel {

using PopupClosed = std::function<void(bool cancelled, const std::vector<std::any>& outData)>;

class Popup : public UIComponent {
public:
    enum class State { Shown = 0, Hidden = 1, Showing = 2, Hidding = 3 };

    bool canAndroidBackClose = true;
    float animDuration = 0;
    Engine::AnimationCurve animCurve;
    Engine::Ref<Engine::RectTransform> animContainer;

    bool CanAndroidBackClose() const { return canAndroidBackClose; }
    State state() const { return state_; }

    // Deactivates the panel, clears its opacity and makes it Hidden; once before the first Show.
    virtual void Initialize();
    // True when the panel started showing; false (keeping the callback all the same) when it was
    // not hidden.
    bool Show();
    bool Show(const std::vector<std::any>& inData, PopupClosed callback);
    // Ignored while hidden or hiding. The callback hears the outcome at once, as the fade begins.
    void Hide(bool cancelled);
    void Hide(bool cancelled, const std::vector<std::any>& outData);

protected:
    virtual void OnShowing(const std::vector<std::any>& inData);
    // The base destroys the panel's object.
    virtual void OnHiding();
    // At the end of the fade-out, once the panel is Hidden and inactive.
    virtual void OnHidden() {}

private:
    void ShowContainerAxis(bool vertical);

    State state_ = State::Shown;
    PopupClosed callback;
};

} // namespace Orsel
