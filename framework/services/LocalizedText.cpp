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
    // Without a table (a damaged or missing file, or one still loading) the label keeps its
    // authored text: an empty text on every button would leave the player nothing to read.
    LocalizationManager* manager = LocalizationManager::instance();
    if (!key.empty() && manager && manager->IsReady())
        label->text = LocalizationManager::GetLocalizedValue(key);
    if (std::string font = LocalizationManager::GetLocalizedFont(); !font.empty())
        label->font = std::move(font);
}

} // namespace Orsel
