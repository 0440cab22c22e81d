#pragma once
// Finding and describing scene objects by the names a script or the bot uses: a plain name
// matches any object of that name, a name with '/' the objects whose path ends with it.
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Text;
class World;
} // namespace Engine

namespace SceneQuery {

// Every match, active objects first.
std::vector<Engine::GameObject*> Find(const Engine::World& world, const std::string& name);
// The object's own text, else the first text inside it.
Engine::Text* TextOf(const Engine::GameObject& object);
// Presses the first active, interactable button among the matches; false when there is none.
bool Tap(const Engine::World& world, const std::string& name);

std::string Describe(const Engine::GameObject& object);
std::string DescribeAll(const std::vector<Engine::GameObject*>& found);
// The object tree of every loaded object: names, [inactive], [button] and texts.
std::string Dump(const Engine::World& world);

} // namespace SceneQuery
