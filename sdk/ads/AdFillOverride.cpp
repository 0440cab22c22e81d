/*
 * Keeps one process-wide setting in a function-local static, which lasts until it is set again.
 */
#include "sdk/ads/AdFillOverride.h"

namespace Sdk {

namespace {
std::optional<bool>& Override() {
    static std::optional<bool> fill;
    return fill;
}
} // namespace

void SetAdFillOverride(std::optional<bool> fill) { Override() = fill; }
std::optional<bool> AdFillOverride() { return Override(); }

} // namespace Sdk
