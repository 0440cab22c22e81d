#pragma once
// What every ad network adapter does alike before it serves: it reads the settings of the
// mediation manager above it, takes its place in the manager's list from its provider's position
// there, and at its start either joins the manager on its own object or, when its provider is not
// listed, switches itself off. Each network adds only its own start and its calls.
#include "engine/core/Component.h"
#include "framework/ads/IAdManager.h"

#include <array>
#include <string>

namespace Orsel {

class AdAdapter : public Engine::Component, public IAdManager {
public:
    // The networks' interstitial zones: "EndLevel" for Static, Video and Any, then one for each
    // kind from PauseZone to OnLevelUP.
    static inline const std::array<std::string, 8> kZonesByKind{
        "EndLevel", "Pause", "Winner", "Loser", "StartLevel", "NewGame", "MainMenu", "LevelUP"};

    // The last callbacks handed to the adapter's requests; the stubs never set them.
    InterstitialCallback interstitialCallback;
    RewardedAdCallback rewardedAdCallback;

    // The settings of the mediation manager on this object or above it.
    OrselSettings* settings() const;
    // The provider's position in the settings' provider list; -1 when unlisted or without settings.
    int Order() const final;

    void OnStart() final;

protected:
    explicit AdAdapter(AdvertisementProviders provider) : provider_(provider) {}
    // The network's own start, once the adapter has joined the manager; the stubs have none.
    virtual void OnJoined() {}
    // One of the settings' texts (an app key, a game id); empty without settings.
    std::string Setting(std::string OrselSettings::*text) const;

private:
    AdvertisementProviders provider_;
};

} // namespace Orsel
