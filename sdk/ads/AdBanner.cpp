/*
 * Brings the banner on screen in line with the settings passed to Follow: none closes it,
 * otherwise it is built if absent and then updated in place. The references live in one static
 * Shown, where root alone decides whether a banner exists.
 */
#include "sdk/ads/AdBanner.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/StandInCanvas.h"
#include "sdk/ads/AdMediationConfig.h"

namespace Sdk {

namespace {

const Engine::Color kStrip{0.12f, 0.12f, 0.16f, 0.95f};
const Engine::Color kInk{0.95f, 0.8f, 0.3f, 1};

struct Shown {
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::RectTransform> strip;
    Engine::Ref<Engine::Text> label;
};

Shown& S() {
    static Shown shown;
    return shown;
}

void Build() {
    auto* root = StandInCanvas::Open(AdBanner::kObjectName, AdBanner::kSortingOrder);
    if (!root) return;
    auto& shown = S();
    shown.root = root;
    auto& strip = root->world().CreateObject("Strip", root);
    shown.strip = &StandInCanvas::Place(strip, {0.5f, 0}, {}, {});
    auto& image = strip.AddComponent<Engine::Image>();
    image.color = kStrip;
    image.raycastTarget = false;
    auto& label = StandInCanvas::Label(strip, "Text", "", {}, {}, 22, kInk);
    auto* rect = label.GetComponent<Engine::RectTransform>();
    // Place left a zero size at the strip's centre; spreading the anchors makes the text fill the
    // strip and follow its later resizing.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    shown.label = &label;
}

void Update(const BannerSettings& settings, const std::string& zone) {
    auto& shown = S();
    const auto& config = AdMediationConfig::Current();
    const float edge = settings.edge == BannerSettings::Edge::Top ? 1.0f : 0.0f;
    Engine::RectTransform& strip = *shown.strip;
    // A smart-size strip spans the parent's width, so its sizeDelta.x is 0; otherwise both anchors
    // sit at 0.5 and bannerWidth is the width itself.
    strip.anchorMin = {settings.smartSize ? 0.0f : 0.5f, edge};
    strip.anchorMax = {settings.smartSize ? 1.0f : 0.5f, edge};
    // The pivot shares the anchored edge, so the strip grows inward: at the top, edge 1 makes it
    // hang down from the screen's border.
    strip.pivot = {0.5f, edge};
    strip.sizeDelta = {settings.smartSize ? 0.0f : config.bannerWidth, config.bannerHeight};
    shown.label->text = "AD  " + zone;
}

} // namespace

void AdBanner::Follow(const std::optional<BannerSettings>& settings, const std::string& zone) {
    auto& shown = S();
    if (!settings) {
        StandInCanvas::Close(shown.root);
        return;
    }
    if (!shown.root) Build();
    // Tested again because Build leaves root empty when no world runs, and Update dereferences
    // strip and label unchecked.
    if (shown.root) Update(*settings, zone);
}

bool AdBanner::IsShown() { return static_cast<bool>(S().root); }

} // namespace Sdk
