// The platform stand-ins keep their state for the process, as the real SDKs do; after every case
// it is forgotten (the files stay), so that no listener, fill or schedule of one case reaches the
// next.
#include "tests/support/CaseIsolation.h"

#include "sdk/SdkRandom.h"
#include "sdk/ads/AdFillOverride.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/crosspromo/CrossPromo.h"
#include "sdk/notifications/LocalNotifications.h"
#include "sdk/social/SocialSdk.h"

namespace {

const bool registered = [] {
    TestSupport::AfterEveryCase([] {
        Sdk::AdMediation::Reset();
        Sdk::SetAdFillOverride(std::nullopt);
        Sdk::CrossPromo::Reset();
        Sdk::SocialSdk::Reset();
        Sdk::LocalNotifications::Reset();
        Sdk::LocalNotifications::SetDeliverer({});
        Sdk::LocalNotifications::SetClock({});
        Sdk::SetRandomSeed(Sdk::kDefaultRandomSeed);
    });
    return true;
}();

} // namespace
