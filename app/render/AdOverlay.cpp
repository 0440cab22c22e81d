/*
 * Shows the ad mediation's current ad and banner and turns presses into calls on it. It keeps no
 * state of its own: Draw and Press each ask the mediation afresh for the ad that plays. Both take
 * their rectangles from Card and CloseControl and their timing from MayClose, so what is drawn and
 * what can be pressed stay in step. Changing a layout number in those helpers changes both.
 */
#include "app/render/AdOverlay.h"

#include "engine/render/Painter.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/ads/AdMediationConfig.h"

#include <cmath>
#include <string>

namespace {

const Engine::Color kShade{0, 0, 0, 0.85f};
const Engine::Color kCard{0.95f, 0.78f, 0.2f, 1};
const Engine::Color kInk{0.1f, 0.08f, 0.05f, 1};
const Engine::Color kCloseColor{0.15f, 0.15f, 0.18f, 1};

Engine::Rect Screen() {
    return {0, 0, static_cast<float>(Engine::Screen::width()), static_cast<float>(Engine::Screen::height())};
}

// Leaves at least 40 units on each side until the size limits take over, then stays centred: a
// 1920 x 1080 canvas gives 1000 x 560 at (460, 260).
Engine::Rect Card() {
    const Engine::Rect s = Screen();
    const float w = std::min(s.width - 80, 1000.0f), h = std::min(s.height - 80, 560.0f);
    return {s.x + (s.width - w) / 2, s.y + (s.height - h) / 2, w, h};
}

} // namespace

bool AdOverlay::CardVisible() { return Sdk::AdMediation::CurrentAd().has_value(); }

// Counts the seconds already played, not those left: a 30 second ad may be closed once 28 or fewer
// remain.
bool AdOverlay::MayClose(const Sdk::PlayingAd& ad) {
    return ad.lengthSeconds - ad.remainingSeconds >= kCloseAfterSeconds;
}

// Canvas y grows upward, so the top is y + height. The 70 unit square keeps 20 units from the
// card's top and right edges.
Engine::Rect AdOverlay::CloseControl() {
    const Engine::Rect c = Card();
    return {c.x + c.width - 90, c.y + c.height - 90, 70, 70};
}

std::optional<Engine::Rect> AdOverlay::BannerRect() {
    const auto settings = Sdk::AdMediation::VisibleBannerSettings();
    if (!settings) return std::nullopt;
    const auto& config = Sdk::AdMediationConfig::Current();
    const Engine::Rect s = Screen();
    // A smart-size banner spans the whole canvas width; its height comes from the configuration
    // either way.
    const float w = settings->smartSize ? s.width : config.bannerWidth, h = config.bannerHeight;
    const float y = settings->edge == Sdk::BannerSettings::Edge::Top ? s.height - h : 0;
    return Engine::Rect{(s.width - w) / 2, y, w, h};
}

void AdOverlay::Draw(Engine::Painter& painter) {
    const Engine::Affine2 map = Engine::UiRenderer::CanvasMap(painter.target());
    const auto centre = Engine::TextAlignment::Center;
    if (const auto banner = BannerRect()) {
        painter.Fill(map, *banner, Engine::Color{0.12f, 0.12f, 0.16f, 0.95f});
        Engine::UiRenderer::DrawText(painter, map, *banner, "AD  " + Sdk::AdMediation::LastRequestedZone(),
                                     22, Engine::Color{0.95f, 0.8f, 0.3f, 1}, centre);
    }
    const auto ad = Sdk::AdMediation::CurrentAd();
    // The banner is drawn before this return, so it shows without a playing ad and lies under the
    // shade when one plays.
    if (!ad) return;
    painter.Fill(map, Screen(), kShade);
    const Engine::Rect card = Card();
    painter.Fill(map, card, kCard);
    const bool rewarded = ad->type == Sdk::AdType::RewardedVideo;
    const float top = card.y + card.height;
    Engine::UiRenderer::DrawText(painter, map, {card.x, top - 140, card.width, 80},
                                 rewarded ? "REWARDED VIDEO" : "ADVERTISEMENT", 56, kInk, centre);
    Engine::UiRenderer::DrawText(painter, map, {card.x, top - 220, card.width, 60}, "zone: " + ad->zone, 34,
                                 kInk, centre);
    // Rounded up, so 0.2 seconds left still reads 1 and 0 appears only once nothing remains.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, ad->remainingSeconds)));
    const std::string countdown = (rewarded ? "Reward in " : "Ends in ") + std::to_string(seconds) + " s";
    Engine::UiRenderer::DrawText(painter, map, {card.x, card.y + 160, card.width, 100}, countdown, 64, kInk,
                                 centre);
    if (rewarded)
        Engine::UiRenderer::DrawText(painter, map, {card.x, card.y + 60, card.width, 60},
                                     "Watch to the end to get the reward", 28, kInk, centre);
    // The progress bar along the bottom edge.
    const float done = ad->lengthSeconds > 0 ? 1 - ad->remainingSeconds / ad->lengthSeconds : 1;
    // With 7.5 of 30 seconds left, done is 0.75 and the bar covers three quarters of the card. A
    // length of zero counts as finished, which avoids the division.
    painter.Fill(map, {card.x, card.y, card.width * std::clamp(done, 0.0f, 1.0f), 16}, kInk);
    if (MayClose(*ad)) {
        const Engine::Rect close = CloseControl();
        painter.Fill(map, close, kCloseColor);
        Engine::UiRenderer::DrawText(painter, map, close, "X", 44, kCard, centre);
    }
}

bool AdOverlay::Press(Engine::Vector2 position) {
    const auto ad = Sdk::AdMediation::CurrentAd();
    if (!ad) return false;
    // The close control lies inside the card, so it must be tested first. Before MayClose holds, a
    // press on that corner is a click on the ad.
    if (MayClose(*ad) && CloseControl().Contains(position))
        Sdk::AdMediation::CloseCurrentAd();
    else if (Card().Contains(position))
        Sdk::AdMediation::ClickCurrentAd();
    // Presses on the shade around the card do nothing, but are still taken so that nothing beneath
    // reacts.
    return true;
}
