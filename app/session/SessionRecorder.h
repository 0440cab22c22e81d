#pragma once
// Writes a session to a recording as it is played (--record FILE): the start (SessionRecording's
// header, with the data folder's files), then each frame's time step and the inputs the engine
// received before it. Each frame is handed to the system as it ends, so a crash keeps the
// session up to its last frame: what a bug report needs.
#include "app/session/SessionRecording.h"
#include "engine/input/InputRecorder.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class SessionRecorder : public Engine::InputRecorder {
public:
    ~SessionRecorder() override;

    // Opens the file, writes the start and installs itself as the engine's input recorder; nullptr
    // and a message when the file cannot be written.
    static std::unique_ptr<SessionRecorder> Start(const std::string& path, const SessionRecording& start,
                                                  std::string& error);
    // The recorder of this run, for the inputs that do not pass through the engine's input (a
    // turn of the view asked by a script or the bot, a new screen size, the window closed); nullptr when
    // nothing is recorded.
    static SessionRecorder* Current() { return current_; }

    // Right before the world runs a frame: its number, its step, and the inputs gathered for it.
    void Frame(long long number, float step);
    // A comment line (a script's screenshot, say), written with the next frame.
    void Note(const std::string& text);
    // Each records when a recorder runs and does nothing otherwise.
    static void RecordTurn(float degrees);
    static void RecordScreen(int width, int height, int pixelWidth, int pixelHeight);
    static void RecordClose();

    void Key(const std::string& key, bool down) override;
    void MouseButton(int button, bool down) override;
    void MousePosition(Engine::Vector2 position) override;
    void Touches(const std::vector<Engine::Touch>& touches) override;
    void Pointer(const Engine::PointerEvent& event) override;
    void Pause(bool paused) override;

private:
    SessionRecorder() = default;
    void Add(const SessionEvent& event);

    static inline SessionRecorder* current_ = nullptr;
    std::FILE* file_ = nullptr;
    std::string pending_; // the lines of the frame to come
    std::vector<Engine::Touch> lastTouches_;
};
