#pragma once
// Stand-in for the cross-promotion package. A show request is answered by the package's own rule,
// read from the data asset "Sdk/CrossPromo" ("never" by default, "always", or "every" N-th
// request); a shown pop-up closes by itself after its configured seconds (or when the player
// closes it with the pop-up's close control) and then calls the closed handler exactly once, on
// the main thread. The pop-up is a UI canvas of its own (sdk/crosspromo/CrossPromoPopup.h).

#include <functional>
#include <string>

namespace Sdk {

class CrossPromo {
public:
    // downloaded: the player followed the promotion; bundle: the promoted game.
    using ClosedHandler = std::function<void(bool downloaded, const std::string& bundle)>;

    static void Init(std::function<void()> onComplete = {});
    static bool IsInitialized();
    // True when the pop-up is shown now; the handler is then called once when it closes.
    static bool ShowPopup(ClosedHandler onClosed);
    static bool IsPopupShowing();
    static void ClosePopup(bool downloaded = false);
    static void Tick(float seconds);
    static void Reset();
};

} // namespace Sdk
