/*
 * Reduces the UI tree to one 64-bit number by feeding the values that affect its look into a
 * running hash. Of starts with the sizes, then hands each root that has a RectTransform to
 * AddObject, which goes depth first and passes each object's resolved rectangle down to its
 * children. One Hash goes through the whole walk by reference, so order counts as much as values.
 * A new property that changes how the UI is drawn must be added to this walk as well, or a change
 * in it goes unnoticed.
 */
#include "app/render/FrameSignature.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "toolkit/LevelWorld.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// FNV-1a over the bytes of what is fed in.
class Hash {
public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            value_ = (value_ ^ p[i]) * 1099511628211ull;
    }
    // Feeds the raw bytes of the value, so it suits types without padding. Colours and rectangles
    // have overloads that go field by field.
    template <class T> void Add(const T& v) { Bytes(&v, sizeof v); }
    void Add(const std::string& s) {
        // The length goes first so that neighbouring strings cannot run together: "ab" then "c"
        // differs from "a" then "bc".
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void Add(const Engine::Color& c) { Add(c.r), Add(c.g), Add(c.b), Add(c.a); }
    void Add(const Engine::Rect& r) { Add(r.x), Add(r.y), Add(r.width), Add(r.height); }
    std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

// As the canvas walk goes: what it would skip adds nothing.
void AddObject(Hash& hash, const Engine::World& world, const Engine::GameObject& object,
               const Engine::Rect& parentRect) {
    // An inactive object hides its whole subtree, so its children are not visited either.
    if (!object.ActiveSelf()) return;
    // The small constants 1 to 5 mark what follows, so an object without an image does not read
    // like one without a text.
    hash.Add(1);
    // An object without a RectTransform hands its parent's rectangle on to its children unchanged.
    Engine::Rect rect = parentRect;
    if (const auto* rt = object.GetComponent<Engine::RectTransform>()) {
        rect = rt->RectIn(parentRect);
        hash.Add(rect);
        hash.Add(rt->rotation);
        hash.Add(rt->pivot.x), hash.Add(rt->pivot.y);
        const auto& s = object.transform.localScale;
        hash.Add(s.x), hash.Add(s.y);
    }
    if (const auto* group = object.GetComponent<Engine::CanvasGroup>(); group && group->enabled())
        hash.Add(group->alpha);
    if (const auto* image = object.GetComponent<Engine::Image>(); image && image->enabled()) {
        hash.Add(2);
        hash.Add(image->color);
        hash.Add(image->sprite);
        hash.Add(image->fillAmount);
        hash.Add(image->type);
        hash.Add(image->preserveAspect);
        // A button's state counts only along with an enabled image, whose look it alters.
        if (const auto* button = object.GetComponent<Engine::Button>()) {
            hash.Add(button->IsInteractable());
            hash.Add(world.pointers().IsHolding(*button));
        }
    }
    if (const auto* text = object.GetComponent<Engine::Text>(); text && text->enabled()) {
        hash.Add(3);
        hash.Add(text->text);
        hash.Add(text->font);
        hash.Add(text->fontSize), hash.Add(text->minFontSize), hash.Add(text->bestFit);
        hash.Add(text->alignment);
        hash.Add(text->color);
        hash.Add(text->outlineColor), hash.Add(text->outlineWidth);
    }
    if (const auto* scroll = object.GetComponent<Engine::ScrollRect>(); scroll && scroll->enabled())
        hash.Add(4);
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
        AddObject(hash, world, object.Child(i), rect);
    // Without this mark, a child and a following sibling would hash alike: parent and child give 1
    // 1 5 5, two siblings 1 5 1 5.
    hash.Add(5); // the end of the children
}

} // namespace

bool FrameSignature::AlwaysMoving(const Engine::World&) { return Toolkit::LevelWorld::Find() != nullptr; }

std::uint64_t FrameSignature::Of(const Engine::World& world, int pixelWidth, int pixelHeight) {
    Hash hash;
    hash.Add(pixelWidth), hash.Add(pixelHeight);
    hash.Add(Engine::Screen::width()), hash.Add(Engine::Screen::height());
    // Kept between calls so that the list's storage can be reused; one per thread, so calls on
    // different threads do not share it.
    thread_local std::vector<Engine::GameObject*> roots;
    world.RootObjects(roots);
    const Engine::Rect screen{0, 0, static_cast<float>(std::max(1, Engine::Screen::width())),
                              static_cast<float>(std::max(1, Engine::Screen::height()))};
    for (const Engine::GameObject* root : roots) {
        if (!root->GetComponent<Engine::RectTransform>()) continue;
        const auto* canvas = root->GetComponent<Engine::Canvas>();
        hash.Add(canvas ? canvas->sortingOrder : 0);
        AddObject(hash, world, *root, screen);
    }
    return hash.value();
}
