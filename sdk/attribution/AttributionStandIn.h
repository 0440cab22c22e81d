#pragma once
// Stand-in for the attribution SDK: the bootstrap instantiates the settings' attribution template,
// whose object carries this component; starting it is all the SDK would do on its own.
#include "engine/core/Component.h"

#include <string>

namespace Sdk {

class AttributionStandIn : public Engine::Component {
public:
    static constexpr const char* kStartedLine = "Attribution: tracking started for ";
    std::string appId; // empty: the application's package identifier
    void OnStart() override;
};

} // namespace Sdk
