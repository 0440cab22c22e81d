#pragma once
// What both hosts do around each frame: the automation script or the autoplay bot, the frame and
// time limits, and the quit signals (Ctrl-C, SIGTERM, SIGHUP, SIGQUIT), which quit through the
// quit notifications like a closed window. A script cut short by a signal exits 128 + the signal.
#include "app/HostOptions.h"
#include "app/automation/AutomationScript.h"
#include "app/autoplay/AutoplayBot.h"
#include "app/session/SessionRecorder.h"

#include <memory>
#include <string>

namespace Engine {
class World;
}

class HostLoop {
public:
    // Loads the script, starts the recording (--record; the frames are `pixelWidth` x
    // `pixelHeight`, 0 for the --window size) and installs the signal handlers; false and a
    // message when the script or the recording cannot be used (exit code 2).
    bool Start(const HostOptions& options, std::string& error, int pixelWidth = 0, int pixelHeight = 0);
    // The same checks of the script and the recording's file, made before the host touches the
    // data folder, so that a run refused for them leaves no folder, log or file behind: the
    // script is read and parsed, and the recording's place must take a file (nothing is created).
    static bool CheckFiles(const HostOptions& options, std::string& error);
    AutomationScript* script() { return script_.get(); }
    const AutoplayBot* bot() const { return bot_.get(); }

    // Before each frame: false when the loop ends (quit asked, interrupted, a limit reached, the
    // script finished or failed).
    bool BeforeFrame(Engine::World& world);
    // Right before the world runs a frame of `step` seconds (the recording takes it down).
    void BeforeStep(const Engine::World& world, float step);
    SessionRecorder* recorder() { return recorder_.get(); }
    // A quit signal arrived (hosts that wait without frames, such as a minimised window, ask).
    static bool Signalled();
    // Prints the bot's summary and writes its CSV when it played, sends the quit notifications and
    // returns the process's exit code.
    int Finish(Engine::World& world);

private:
    HostOptions options_;
    std::unique_ptr<AutomationScript> script_;
    std::unique_ptr<AutoplayBot> bot_;
    std::unique_ptr<SessionRecorder> recorder_;
    bool scriptFailed_ = false;
    bool scriptCut_ = false;
};
