#pragma once
// The base composition of event names with no service behind it: it receives every call and
// sends nothing.
#include "framework/analytics/BaseAnalyticsController.h"

namespace Orsel {

class FirebaseAnalyticsController : public BaseAnalyticsController {};

} // namespace Orsel
