#pragma once
// Test and automation hook of the ad mediation stand-in: force every load to fill (true) or to
// come back empty (false); nullopt restores the configured fill probability.
#include <optional>

namespace Sdk {

void SetAdFillOverride(std::optional<bool> fill);
std::optional<bool> AdFillOverride();

} // namespace Sdk
