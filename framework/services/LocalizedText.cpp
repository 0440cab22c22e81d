#include "framework/services/LocalizedText.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/services/LocalizationManager.h"

namespace Orsel {

void LocalizedText::OnStart() {
    auto* label = GetComponent<Engine::Text>();
    if (!label) {
        Engine::Log::Warning("LocalizedText: no text label on this object", this);
        return;
    }
    if (!key.empty()) label->text = LocalizationManager::GetLocalizedValue(key);
    if (std::string font = LocalizationManager::GetLocalizedFont(); !font.empty())
        label->font = std::move(font);
}

} // namespace Orsel
