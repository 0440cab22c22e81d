#include "sdk/crosspromo/CrossPromoPopup.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/StandInCanvas.h"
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

// The package's lines shrink to fit its card rather than run over it.
void Line(Engine::GameObject& parent, const char* name, const std::string& text, Engine::Vector2 position,
          Engine::Vector2 size, int fontSize) {
    auto& label = StandInCanvas::Label(parent, name, text, position, size, fontSize, kInk);
    label.bestFit = true;
    label.minFontSize = 14;
}

} // namespace

void CrossPromoPopup::Open(const std::string& bundle) {
    if (Root()) return;
    auto* root = StandInCanvas::Open(kObjectName, kSortingOrder);
    if (!root) return;
    // The cover takes every touch: nothing behind the pop-up can be pressed while it is up.
    root->AddComponent<Engine::Image>().color = kDim;

    auto& card = root->world().CreateObject("Card", root);
    StandInCanvas::Place(card, {0.5f, 0.5f}, {}, {760, 420});
    card.AddComponent<Engine::Image>().color = kCard;
    Line(card, "Heading", "MORE GAMES", {0, 120}, {600, 80}, 56);
    Line(card, "Bundle", bundle, {0, 20}, {640, 60}, 34);
    Line(card, "Offer", "Free on your store now", {0, -80}, {640, 50}, 28);

    auto& close = root->world().CreateObject(kCloseName, &card);
    StandInCanvas::Place(close, {1, 1}, {-50, -50}, {72, 72});
    close.AddComponent<Engine::Image>().color = kCloseColor;
    close.AddComponent<Engine::Button>().onClick.AddListener(
        Engine::ClickEvent::Listener([] { CrossPromo::ClosePopup(false); }));
    Line(close, "Text", "X", {}, {72, 72}, 44);
    Root() = root;
}

void CrossPromoPopup::Close() { StandInCanvas::Close(Root()); }

bool CrossPromoPopup::IsOpen() { return static_cast<bool>(Root()); }

} // namespace Sdk
