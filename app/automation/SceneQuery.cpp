/*
 * Walks the world's object tree to find objects, press their buttons and describe them. Find
 * gathers the whole tree, parents before children, and filters it; Tap builds on Find, and the
 * describing functions turn its results into text for messages.
 */
#include "app/automation/SceneQuery.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace SceneQuery {
namespace {

void Collect(Engine::GameObject& object, std::vector<Engine::GameObject*>& out) {
    out.push_back(&object);
    for (auto* child : object.Children())
        Collect(*child, out);
}

// Matches whole path parts only. "Menu/Play" fits "Root/Menu/Play", where a '/' stands before the
// match, but not "Root/MainMenu/Play", where an 'n' does.
bool EndsWithPath(const std::string& path, const std::string& name) {
    if (path == name) return true;
    return path.size() > name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           path[path.size() - name.size() - 1] == '/';
}

// The mark shows the object's own switch, so a child that is on under an inactive parent has no
// [inactive]; Describe reports the state in the hierarchy instead.
void DumpObject(const Engine::GameObject& object, int depth, std::string& out) {
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + object.Name() +
           (object.ActiveSelf() ? "" : " [inactive]");
    if (auto* b = object.GetComponent<Engine::Button>())
        out += b->IsInteractable() ? " [button]" : " [button, not interactable]";
    if (auto* t = object.GetComponent<Engine::Text>()) out += " \"" + t->text + "\"";
    out += "\n";
    for (auto* child : object.Children())
        DumpObject(*child, depth + 1, out);
}

} // namespace

std::vector<Engine::GameObject*> Find(const Engine::World& world, const std::string& name) {
    std::vector<Engine::GameObject*> all;
    for (auto* root : world.RootObjects())
        Collect(*root, all);
    std::vector<Engine::GameObject*> active, inactive;
    const bool isPath = name.find('/') != std::string::npos;
    for (auto* o : all) {
        const bool match = isPath ? EndsWithPath(o->Path(), name) : o->Name() == name;
        if (match) (o->ActiveInHierarchy() ? active : inactive).push_back(o);
    }
    // Both groups keep their tree order, so the first result is the same for the same tree.
    active.insert(active.end(), inactive.begin(), inactive.end());
    return active;
}

Engine::Text* TextOf(const Engine::GameObject& object) {
    if (auto* t = object.GetComponent<Engine::Text>()) return t;
    return object.GetComponentInChildren<Engine::Text>(true);
}

bool Tap(const Engine::World& world, const std::string& name) {
    // The first interactable button decides: its Press result is returned and later matches are
    // not tried, even when that is false.
    for (auto* o : Find(world, name))
        if (auto* b = o->GetComponent<Engine::Button>(); b && b->IsInteractable()) return b->Press();
    return false;
}

std::string Describe(const Engine::GameObject& object) {
    std::string d = object.Path() + (object.ActiveInHierarchy() ? " (active" : " (inactive");
    if (auto* b = object.GetComponent<Engine::Button>())
        d += b->IsInteractable() ? ", interactable" : ", not interactable";
    if (auto* t = TextOf(object)) d += ", text \"" + t->text + "\"";
    return d + ")";
}

std::string DescribeAll(const std::vector<Engine::GameObject*>& found) {
    std::string d;
    // Seven matches give five descriptions and then "; ..."; no match gives an empty string.
    for (std::size_t i = 0; i < found.size() && i < 5; ++i)
        d += (i ? "; " : "") + Describe(*found[i]);
    if (found.size() > 5) d += "; ...";
    return d;
}

std::string Dump(const Engine::World& world) {
    std::string out = "scene " + world.ActiveScene().name + "\n";
    for (auto* root : world.RootObjects())
        DumpObject(*root, 1, out);
    return out;
}

} // namespace SceneQuery
