/*
 * Turns a result into its enumerator's name; a number cast from outside the enum matches no case
 * and falls past the switch to "Unknown".
 */
#include "framework/ads/AdResult.h"

namespace Orsel {

const char* ToString(AdResult result) {
    switch (result) {
    case AdResult::Finished:
        return "Finished";
    case AdResult::Skipped:
        return "Skipped";
    case AdResult::Failed:
        return "Failed";
    case AdResult::NotReady:
        return "NotReady";
    case AdResult::Closed:
        return "Closed";
    case AdResult::Rewarded:
        return "Rewarded";
    case AdResult::Shown:
        return "Shown";
    }
    return "Unknown";
}

} // namespace Orsel
