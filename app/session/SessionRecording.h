#pragma once
// A recorded session as text (docs/automation.md, "Recording a session"): what the run started
// from (seed, device id, build kind, ad fill, window size, the wall-clock time at its start and
// the files of its data folder), then one "frame" line per frame with that frame's time step,
// each followed by the inputs the engine received before that frame ran. People read, cut and
// edit it: blank lines and lines starting with # are skipped.
#include "app/HostOptions.h"
#include "app/session/SessionEvent.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SessionFrame {
    float step = 0;
    std::vector<SessionEvent> events;
};

struct SessionRecording {
    static constexpr int kVersion = 1;

    unsigned seed = 1;
    std::string deviceId;
    bool development = false;
    std::string adFill; // "", "always" or "never"
    int windowWidth = 1280, windowHeight = 720;
    std::optional<ScreenInsets> safeArea; // a simulated cut-out (--safe-area), in pixels
    long long started = 0;                // seconds since 1970 (UTC)
    // The data folder's files at the start: name and bytes.
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<SessionFrame> frames;
    // After the "end" line: inputs that came after the last frame, before the session quit (a
    // pause asked for on the way out, say).
    std::vector<SessionEvent> afterLastFrame;
    bool ended = false;

    // Everything before the first frame, one line each, ending in a line end.
    std::string HeaderText() const;
    static std::string FrameLine(long long number, float step);

    // nullopt and a message naming the line when the text is not a recording.
    static std::optional<SessionRecording> Parse(std::string_view text, std::string& error);
    static std::optional<SessionRecording> Load(const std::string& path, std::string& error);
    // Whether the start of a file reads as a recording's start (its first line that is neither
    // blank nor a comment names the session): a new recording may replace such a file, or an
    // empty one, but never a script, a save file or a log given by mistake.
    static bool StartsLikeOne(std::string_view head);

    static std::string FormatTime(long long secondsSince1970);
    static std::optional<long long> ParseTime(const std::string& text);
};
