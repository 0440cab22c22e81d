#pragma once
// The parts the stand-ins' own screens are made of (the cross-promotion pop-up, the ad card and
// the banner): UI canvases in the running world, so that they are drawn by the canvas walk and
// pressed through the pointer router like the game's own screens, in the window, in screenshots,
// from scripts and in recordings alike.
#include "engine/core/Object.h"
#include "engine/math/Vector.h"

#include <string>

namespace Engine {
class GameObject;
class RectTransform;
class Text;
} // namespace Engine

namespace Sdk {

class StandInCanvas {
public:
    // A root canvas over the whole screen at `sortingOrder`, kept across scene changes; nullptr
    // when no world runs (nothing is shown then).
    static Engine::GameObject* Open(const char* name, int sortingOrder);
    // Removes what Open made (nothing when it is already gone) and forgets it at once, so that a
    // screen opened again in the same frame is a new one.
    static void Close(Engine::Ref<Engine::GameObject>& root);
    // The object's rectangle: `size`, its centre at `position` from `anchor` in its parent.
    static Engine::RectTransform& Place(Engine::GameObject& object, Engine::Vector2 anchor,
                                        Engine::Vector2 position, Engine::Vector2 size);
    // A centred text placed as Place does, that takes no touches (the press goes to what is under
    // it), drawn at `fontSize` exactly.
    static Engine::Text& Label(Engine::GameObject& parent, const char* name, const std::string& text,
                               Engine::Vector2 position, Engine::Vector2 size, int fontSize,
                               const Engine::Color& color);
};

} // namespace Sdk
