/*
 * On start, logs one line naming the application; no tracking work is done.
 */
#include "sdk/attribution/AttributionStandIn.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace Sdk {

void AttributionStandIn::OnStart() {
    Engine::Log::Info(kStartedLine + (appId.empty() ? Engine::Application::identifier() : appId), this);
}

} // namespace Sdk
