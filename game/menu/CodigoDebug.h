#pragma once
// Developer tool: in debug builds, rewrites the level unlock flags so that levels 1 to
// `unlockLevel` are playable and the rest locked. Release builds ignore it.
#include "engine/core/Component.h"

class CodigoDebug : public Engine::Component {
public:
    int unlockLevel = 1;
    // Runs in the creation step, so the level buttons of the same scene already see the flags.
    void OnCreate() override;
};
