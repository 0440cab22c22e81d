// The game's static flags, undone after every case as a fresh run would find them. (The
// controllers' instances need nothing: they empty when the case's world destroys them.)
#include "tests/support/CaseIsolation.h"

#include "game/level/GameController.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/MainMenuNew.h"

namespace {

const bool registered = [] {
    TestSupport::AfterEveryCase([] {
        LevelSelection::selectedLvlIdx = -1;
        MainMenuNew::isNextPressed = false;
        MainMenuNew::isWeaponPressed = false;
        // (Whether they are current is the next level controller's to say, at its creation.)
        GameController::bulletsLeft = 0;
        GameController::ammoLeft = 0;
    });
    return true;
}();

} // namespace
