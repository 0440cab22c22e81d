#pragma once
// Keeps a rewarded-video button visible only while a rewarded video can be shown. It polls every
// 0.2 seconds of game time, starting at once, for as long as it exists, hidden or not.
#include "engine/core/Component.h"

namespace Orsel {

class AdButton : public Engine::Component {
public:
    static constexpr float PollSeconds = 0.2f;
    void OnStart() override;
    void OnDestroy() override;
    // One poll: show the object when a rewarded video is ready, hide it otherwise.
    void Poll();

private:
    Engine::Ref<Engine::GameObject> poller_;
};

} // namespace Orsel
