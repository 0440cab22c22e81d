#pragma once
// What the cross-promotion stand-in shows while its pop-up is up: a UI canvas of its own over every
// other canvas, drawn and pressed like the game's own screens (a dim cover that takes every touch,
// a card naming the promoted game, a close control). It lives across scene changes and goes when
// the pop-up closes.
#include <string>

namespace Sdk {

class CrossPromoPopup {
public:
    static constexpr const char* kObjectName = "CrossPromoPopup";
    static constexpr const char* kCloseName = "CrossPromoClose";
    // Drawn over the level's controls too: an interstitial's pop-up may come up in a level.
    static constexpr int kSortingOrder = 2000;

    // Builds the canvas in the running world (no world: nothing is shown).
    static void Open(const std::string& bundle);
    static void Close();
    static bool IsOpen();
};

} // namespace Sdk
