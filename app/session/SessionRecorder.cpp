/*
 * Turns the inputs of a running session into lines of text and writes them out frame by frame. The
 * input overrides and the static Record functions each fill a SessionEvent and append its line to
 * pending_; Frame then writes its own line, followed by pending_, and empties it. Start sets
 * current_ and installs the recorder once the header is on file; the destructor undoes both and
 * closes the recording with an end line.
 */
#include "app/session/SessionRecorder.h"

#include "engine/core/Log.h"

#include <algorithm>

SessionRecorder::~SessionRecorder() {
    // Only the recorder still registered unregisters itself. One that failed in Start was never
    // registered, so destroying it leaves another running recorder in place.
    if (current_ == this) current_ = nullptr;
    if (Engine::InputRecorder::Current() == this) Engine::InputRecorder::Install(nullptr);
    // What came after the last frame still happened (a pause on the way out writes the save).
    if (file_) {
        std::fputs(("end\n" + pending_).c_str(), file_);
        std::fclose(file_);
    }
}

std::unique_ptr<SessionRecorder> SessionRecorder::Start(const std::string& path,
                                                        const SessionRecording& start, std::string& error) {
    std::unique_ptr<SessionRecorder> recorder(new SessionRecorder);
    recorder->file_ = std::fopen(path.c_str(), "wb");
    const std::string header = start.HeaderText();
    if (!recorder->file_ || std::fputs(header.c_str(), recorder->file_) < 0 ||
        std::fflush(recorder->file_) != 0) {
        error = "cannot write the recording " + path;
        return nullptr;
    }
    current_ = recorder.get();
    Engine::InputRecorder::Install(recorder.get());
    Engine::Log::Info("Recording the session to " + path);
    return recorder;
}

// Writes the frame line first and the waiting inputs after it, because Parse gives an input line
// to the latest frame above it. A key pressed before Frame(0, step) thus stands under frame 0 and
// is replayed before that frame runs.
void SessionRecorder::Frame(long long number, float step) {
    const std::string line = SessionRecording::FrameLine(number, step) + "\n";
    // A full disk loses the rest of the recording, never the game.
    if (file_ && (std::fputs(line.c_str(), file_) < 0 || std::fputs(pending_.c_str(), file_) < 0 ||
                  std::fflush(file_) != 0)) {
        Engine::Log::Warning(
            "Recording: the file cannot be written any more; the session goes on unrecorded");
        std::fclose(file_);
        file_ = nullptr;
    }
    // Emptied even when the file is gone, so the inputs of an unrecorded session do not pile up.
    pending_.clear();
}

void SessionRecorder::Note(const std::string& text) { pending_ += "# " + text + "\n"; }

void SessionRecorder::Add(const SessionEvent& event) { pending_ += event.Line() + "\n"; }

void SessionRecorder::Key(const std::string& key, bool down) {
    SessionEvent e;
    e.kind = SessionEvent::Kind::Key;
    e.key = key;
    e.down = down;
    Add(e);
}

void SessionRecorder::MouseButton(int button, bool down) {
    SessionEvent e;
    e.kind = SessionEvent::Kind::Button;
    e.button = button;
    e.down = down;
    Add(e);
}

void SessionRecorder::MousePosition(Engine::Vector2 position) {
    SessionEvent e;
    e.kind = SessionEvent::Kind::Mouse;
    e.position = position;
    Add(e);
}

void SessionRecorder::Touches(const std::vector<Engine::Touch>& touches) {
    // The window hands over the frame's fingers every frame; only a change is news.
    const auto same = [](const Engine::Touch& a, const Engine::Touch& b) {
        return a.fingerId == b.fingerId && a.phase == b.phase && a.position.x == b.position.x &&
               a.position.y == b.position.y;
    };
    // The sizes are compared first, since std::equal reads as many elements from lastTouches_ as
    // touches has. lastTouches_ starts empty, so a session without fingers writes nothing, while
    // lifting the last finger (one touch to none) is still recorded.
    if (touches.size() == lastTouches_.size() &&
        std::equal(touches.begin(), touches.end(), lastTouches_.begin(), same))
        return;
    lastTouches_ = touches;
    SessionEvent e;
    e.kind = SessionEvent::Kind::Touches;
    e.touches = touches;
    Add(e);
}

void SessionRecorder::Pointer(const Engine::PointerEvent& event) {
    SessionEvent e;
    e.kind = SessionEvent::Kind::Pointer;
    e.pointer = event;
    Add(e);
}

void SessionRecorder::Pause(bool paused) {
    SessionEvent e;
    e.kind = SessionEvent::Kind::Pause;
    // The down field carries the paused flag; SessionReplay hands it to SendPause.
    e.down = paused;
    Add(e);
}

void SessionRecorder::RecordTurn(float degrees) {
    if (!current_) return;
    SessionEvent e;
    e.kind = SessionEvent::Kind::Turn;
    e.degrees = degrees;
    current_->Add(e);
}

void SessionRecorder::RecordScreen(int width, int height, int pixelWidth, int pixelHeight) {
    if (!current_) return;
    SessionEvent e;
    e.kind = SessionEvent::Kind::Screen;
    e.width = width;
    e.height = height;
    e.pixelWidth = pixelWidth;
    e.pixelHeight = pixelHeight;
    current_->Add(e);
}

void SessionRecorder::RecordClose() {
    if (!current_) return;
    SessionEvent e;
    e.kind = SessionEvent::Kind::Close;
    current_->Add(e);
}
