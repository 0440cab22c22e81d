#pragma once
namespace Engine {
class World;
}

// The first scene: the framework's root object with the logo, the dispatcher and the managers.
void BuildBootstrapScene(Engine::World& world);
