#include "sdk/ads/AdCard.h"

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "sdk/StandInCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Sdk {

namespace {

// The ad network's look, not the game's: a yellow card on a dark cover, plain colours.
const Engine::Color kShade{0, 0, 0, 0.85f};
const Engine::Color kCard{0.95f, 0.78f, 0.2f, 1};
const Engine::Color kInk{0.1f, 0.08f, 0.05f, 1};
const Engine::Color kCloseColor{0.15f, 0.15f, 0.18f, 1};
constexpr float kCardWidth = 1000, kCardHeight = 560;

// The parts that change while the ad plays.
struct Shown {
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::RectTransform> card;
    Engine::Ref<Engine::Text> heading, zone, countdown, hint;
    Engine::Ref<Engine::Image> progress;
    Engine::Ref<Engine::GameObject> close;
};

Shown& S() {
    static Shown shown;
    return shown;
}

// A line across the card's whole width, `centre` units above the card's middle.
Engine::Text& Line(Engine::GameObject& card, const char* name, float centre, float height, int fontSize) {
    auto& label = StandInCanvas::Label(card, name, "", {0, centre}, {0, height}, fontSize, kInk);
    auto* rect = label.GetComponent<Engine::RectTransform>();
    rect->anchorMin.x = 0;
    rect->anchorMax.x = 1;
    return label;
}

void Build() {
    auto* root = StandInCanvas::Open(AdCard::kObjectName, AdCard::kSortingOrder);
    if (!root) return;
    auto& shown = S();
    shown.root = root;
    // The cover takes every touch: while an ad plays nothing of the game can be pressed.
    root->AddComponent<Engine::Image>().color = kShade;

    auto& card = root->world().CreateObject(AdCard::kAdvertName, root);
    shown.card = &StandInCanvas::Place(card, {0.5f, 0.5f}, {}, {kCardWidth, kCardHeight});
    card.AddComponent<Engine::Image>().color = kCard;
    card.AddComponent<Engine::Button>().onClick.AddListener(
        Engine::ClickEvent::Listener([] { AdMediation::ClickCurrentAd(); }));
    shown.heading = &Line(card, "Heading", 180, 80, 56);
    shown.zone = &Line(card, "Zone", 90, 60, 34);
    shown.countdown = &Line(card, "Countdown", -70, 100, 64);
    shown.hint = &Line(card, "Hint", -190, 60, 28);

    auto& bar = root->world().CreateObject("Progress", &card);
    auto& barRect = StandInCanvas::Place(bar, {0, 0}, {}, {0, 16});
    barRect.anchorMax = {1, 0};
    barRect.pivot = {0.5f, 0};
    auto& progress = bar.AddComponent<Engine::Image>();
    progress.color = kInk;
    progress.raycastTarget = false;
    shown.progress = &progress;

    // Last of the card's children, so that it is on top of them where they meet.
    auto& close = root->world().CreateObject(AdCard::kCloseName, &card);
    StandInCanvas::Place(close, {1, 1}, {-55, -55}, {70, 70});
    close.AddComponent<Engine::Image>().color = kCloseColor;
    close.AddComponent<Engine::Button>().onClick.AddListener(
        Engine::ClickEvent::Listener([] { AdMediation::CloseCurrentAd(); }));
    StandInCanvas::Label(close, "Text", "X", {}, {70, 70}, 44, kCard);
    shown.close = &close;
}

void Update(const PlayingAd& ad) {
    auto& shown = S();
    // The card keeps a margin on a narrow screen and its own width on a wide one.
    shown.card->sizeDelta = {std::min(static_cast<float>(Engine::Screen::width()) - 80, kCardWidth),
                             std::min(static_cast<float>(Engine::Screen::height()) - 80, kCardHeight)};
    const bool rewarded = ad.type == AdType::RewardedVideo;
    shown.heading->text = rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT";
    shown.zone->text = "zone: " + ad.zone;
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, ad.remainingSeconds)));
    shown.countdown->text = (rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s";
    shown.hint->text = rewarded ? "Watch to the end to get the reward" : "";
    const float done = ad.lengthSeconds > 0 ? 1 - ad.remainingSeconds / ad.lengthSeconds : 1;
    shown.progress->fillAmount = std::clamp(done, 0.0f, 1.0f);
    if (shown.close->ActiveSelf() != AdCard::MayClose(ad)) shown.close->SetActive(AdCard::MayClose(ad));
}

} // namespace

bool AdCard::MayClose(const PlayingAd& ad) {
    return ad.lengthSeconds - ad.remainingSeconds >= kCloseAfterSeconds;
}

void AdCard::Follow(const std::optional<PlayingAd>& ad) {
    auto& shown = S();
    if (!ad) {
        StandInCanvas::Close(shown.root);
        return;
    }
    if (!shown.root) Build();
    if (shown.root) Update(*ad);
}

bool AdCard::IsShown() { return static_cast<bool>(S().root); }

} // namespace Sdk
