// The back key (Escape at a desktop) as a player uses it, through the real executable: in the
// menu it steps back from the topmost pop-up or screen and on the main panel asks whether to
// quit; in a level it pauses and resumes, but never over the target message.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

const char* kDevice = "back-key-test";

} // namespace

TEST(BackKey, StepsBackThroughTheMenusScreensAndPopups) {
    TestSupport::TempDir data;
    const auto r = TestSupport::RunShooterScript(data, kDevice, R"(wait 4
tap Weapons
press escape
frames 1
expect Shop inactive
expect MainPanel active
tap Play
press escape
frames 1
expect Levels inactive
expect MainPanel active
tap Settings
press escape
frames 1
expect SettingsPanel inactive
expect MainPanel active
# on the main panel: the exit question, and the key answers it with NO
press escape
frames 1
expect ExitPopup active
wait 0.5
press escape
wait 0.5
expect ExitPopup inactive
tap Weapons
tap Shop/Weapon5
tap Buy
wait 0.5
expect Message active
press escape
wait 0.5
expect Message inactive
expect Shop active
quit
)");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(BackKey, PausesAndResumesALevelButNotOverTheTargetMessage) {
    TestSupport::TempDir data;
    const auto r = TestSupport::RunShooterScript(data, kDevice, R"(wait 4
tap Play
tap Level1
tap Start
wait 1
expect UI/Message active
press escape
frames 1
expect UI/Message active
expect PausePanel inactive
tap OK
press escape
frames 1
expect PausePanel active
expect HUD inactive
wait 3
expect GameWin inactive
press escape
frames 1
expect PausePanel inactive
expect HUD active
quit
)");
    EXPECT_EQ(r.exitCode, 0) << r.output;
}
