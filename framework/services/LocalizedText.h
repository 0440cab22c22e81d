#pragma once
// Put on an object that carries a text label: when it starts, the label takes the text of `key`
// from the localisation table (an empty key keeps the authored text) and the configured font.
// It reads the table once; a label that starts while no table is ready keeps its authored text.
#include "engine/core/Component.h"

#include <string>

namespace Orsel {

class LocalizedText : public Engine::Component {
public:
    std::string key;

    void OnStart() override;
};

} // namespace Orsel
