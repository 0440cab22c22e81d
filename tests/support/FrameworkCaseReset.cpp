// What the framework keeps for the process, undone after every case. The bus, the save table, the
// dispatcher's main thread and the static flags are the framework's published interface and live
// for good, so what one case leaves there must not reach the next. (Managers' instances need
// nothing: they empty when the case's world destroys the managers.)
#include "tests/support/CaseIsolation.h"

#include "framework/ads/ShowAd.h"
#include "framework/core/Dispatcher.h"
#include "framework/core/MessageManager.h"
#include "framework/core/SaveVault.h"
#include "framework/core/iPhoneXActivator.h"
#include "framework/services/FacebookManager.h"

namespace {

const bool registered = [] {
    TestSupport::AfterEveryCase([] {
        Orsel::MessageManager::main().RemoveAllObservers();
        Orsel::SaveVault::ResetForTests();
        Orsel::Dispatcher::ResetForTests();
        ::ShowAd::ShowingAd = false;
        Orsel::iPhoneXActivator::iphoneXTest.reset();
        Orsel::FacebookManager::userID.clear();
        Orsel::FacebookManager::userName.clear();
        Orsel::FacebookManager::friends.clear();
        Orsel::FacebookManager::profilePicture = nullptr;
    });
    return true;
}();

} // namespace
