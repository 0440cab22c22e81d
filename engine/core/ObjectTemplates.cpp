/*
 * Keeps template builders by name in a table owned by the current EngineContext, so each call
 * works on whichever context is current at that moment.
 */
#include "engine/core/ObjectTemplates.h"

#include "engine/core/EngineContext.h"

#include <unordered_map>
#include <utility>

namespace Engine {
namespace {
struct TemplateTable : ContextPart {
    std::unordered_map<std::string, TemplateBuilder> builders;
};
std::unordered_map<std::string, TemplateBuilder>& Templates() {
    return EngineContext::Current().Part<TemplateTable>(EngineContext::Slot::Templates).builders;
}
} // namespace

void ObjectTemplates::Register(const std::string& name, TemplateBuilder builder) {
    // Registering a name again replaces its earlier builder.
    Templates()[name] = std::move(builder);
}

bool ObjectTemplates::Has(const std::string& name) { return Templates().count(name) > 0; }

const TemplateBuilder* ObjectTemplates::Find(const std::string& name) {
    auto& table = Templates();
    auto it = table.find(name);
    // The pointer stays valid while other names are added, since unordered_map does not move its
    // elements.
    return it == table.end() ? nullptr : &it->second;
}

} // namespace Engine
