#pragma once
// The ad mediation stand-in's ads as a player sees them: a full-screen card with the ad's zone and
// a countdown while an interstitial or rewarded video plays, with a close control once it may be
// closed, and the banner at its edge. Hosts draw it over the frame and hand it the player's
// presses first: while a card is up it takes every press (the close control closes the ad, early
// for a rewarded video, which then pays nothing; anywhere else is a click on the ad).
#include "engine/math/Vector.h"

#include <optional>

namespace Engine {
class Painter;
}
namespace Sdk {
struct PlayingAd;
}

class AdOverlay {
public:
    // Seconds an ad plays before its close control appears.
    static constexpr float kCloseAfterSeconds = 2.0f;

    static bool CardVisible();
    static bool MayClose(const Sdk::PlayingAd& ad);
    // The close control in canvas units (top right corner of the card).
    static Engine::Rect CloseControl();
    // The banner's rectangle in canvas units while one shows.
    static std::optional<Engine::Rect> BannerRect();

    static void Draw(Engine::Painter& painter);
    // A press at a canvas position; true when the overlay took it.
    static bool Press(Engine::Vector2 position);
};
