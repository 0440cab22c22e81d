#pragma once
// The object templates by name: builders that make an instance of a prefabricated object under a
// parent. The table is part of the engine context, so it outlives worlds (the game registers its
// templates once) and a new context starts without any.
#include <functional>
#include <string>

namespace Engine {

class GameObject;
class World;

// Builds an instance of an object template under a parent (nullptr: a scene root).
using TemplateBuilder = std::function<GameObject&(World&, GameObject* parent)>;

class ObjectTemplates {
public:
    static void Register(const std::string& name, TemplateBuilder builder);
    static bool Has(const std::string& name);
    // nullptr when no template has that name.
    static const TemplateBuilder* Find(const std::string& name);
};

} // namespace Engine
