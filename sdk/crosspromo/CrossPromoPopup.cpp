#include "sdk/crosspromo/CrossPromoPopup.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/crosspromo/CrossPromo.h"

namespace Sdk {

namespace {

Engine::Ref<Engine::GameObject>& Root() {
    static Engine::Ref<Engine::GameObject> root;
    return root;
}

// The card's look is the promotion package's own, not the game's: plain colours, no pictures.
const Engine::Color kDim{0, 0, 0, 0.6f};
const Engine::Color kCard{0.16f, 0.42f, 0.74f, 1};
const Engine::Color kInk{1, 1, 1, 1};
const Engine::Color kCloseColor{0.08f, 0.1f, 0.16f, 1};

Engine::RectTransform& Rect(Engine::GameObject& object, Engine::Vector2 anchor, Engine::Vector2 position,
                            Engine::Vector2 size) {
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Engine::Text& Line(Engine::World& world, Engine::GameObject& parent, const char* name,
                   const std::string& text, Engine::Vector2 position, Engine::Vector2 size, int fontSize) {
    auto& object = world.CreateObject(name, &parent);
    Rect(object, {0.5f, 0.5f}, position, size);
    auto& label = object.AddComponent<Engine::Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.bestFit = true;
    label.minFontSize = 14;
    label.color = kInk;
    label.raycastTarget = false;
    return label;
}

} // namespace

void CrossPromoPopup::Open(const std::string& bundle) {
    auto* world = Engine::World::Current();
    if (!world || Root()) return;
    auto& root = world->CreateObject(kObjectName);
    world->DontDestroyOnLoad(root);
    auto& cover = root.AddComponent<Engine::RectTransform>();
    cover.anchorMin = {0, 0};
    cover.anchorMax = {1, 1};
    cover.sizeDelta = {};
    root.AddComponent<Engine::Canvas>().sortingOrder = kSortingOrder;
    // The cover takes every touch: nothing behind the pop-up can be pressed while it is up.
    root.AddComponent<Engine::Image>().color = kDim;

    auto& card = world->CreateObject("Card", &root);
    Rect(card, {0.5f, 0.5f}, {}, {760, 420});
    card.AddComponent<Engine::Image>().color = kCard;
    Line(*world, card, "Heading", "MORE GAMES", {0, 120}, {600, 80}, 56);
    Line(*world, card, "Bundle", bundle, {0, 20}, {640, 60}, 34);
    Line(*world, card, "Offer", "Free on your store now", {0, -80}, {640, 50}, 28);

    auto& close = world->CreateObject(kCloseName, &card);
    Rect(close, {1, 1}, {-50, -50}, {72, 72});
    close.AddComponent<Engine::Image>().color = kCloseColor;
    close.AddComponent<Engine::Button>().onClick.AddListener(
        Engine::ClickEvent::Listener([] { CrossPromo::ClosePopup(false); }));
    Line(*world, close, "Text", "X", {}, {72, 72}, 44);
    Root() = &root;
}

void CrossPromoPopup::Close() {
    auto* root = Root().Get();
    Root().Reset();
    if (!root) return;
    if (auto* world = Engine::World::Current()) world->Destroy(root);
}

bool CrossPromoPopup::IsOpen() { return static_cast<bool>(Root()); }

} // namespace Sdk
