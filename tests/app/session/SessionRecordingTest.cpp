/*
 * Checks the text form of a recorded session, from single event lines to whole recordings. Events
 * are parsed and written back, and a recording is built as a header, numbered frame lines and the
 * events under them, then parsed and compared field by field. The remaining tests cover refusals:
 * a bad line or recording must fail with an error that tells a person what is wrong, and
 * StartsLikeOne must tell a recording from other text by its beginning.
 */
#include "app/session/SessionRecording.h"

#include <gtest/gtest.h>

namespace {

using Kind = SessionEvent::Kind;

// Every kind of line a person may meet in a recording reads back as the event it was written from.
TEST(SessionRecording, EveryEventReadsBackAsWritten) {
    // The comparison is of exact text, so numbers must be written in one fixed way. Nine
    // significant digits are enough to bring a float back unchanged: a third is stored as
    // 0.333333343, and 1.1 as 1.10000002, while 12.5 needs no more digits than it has.
    for (const char* line : {
             "key down left shift",
             "key up escape",
             "button 0 down",
             "button 1 up",
             "mouse 12.5 -3.25",
             "touches",
             "touches 0 began 10 20 1 moved 30.5 40.25",
             "pointer down -1 640 360",
             "pointer drag 3 1.10000002 2",
             "pointer up 0 640 60",
             "pointer scroll -1 640 360 0 -80",
             "pause on",
             "pause off",
             "turn 0.333333343",
             "screen 1280 720 2560 1440",
             "close",
         }) {
        std::string error;
        const auto event = SessionEvent::Parse(line, error);
        ASSERT_TRUE(event) << line << ": " << error;
        EXPECT_EQ(event->Line(), line);
    }
}

TEST(SessionRecording, ABadLineIsNamed) {
    // The lines fail in different ways: an unknown word, a missing field, a value that is not a
    // finite number, a width of 0, or a word too many as in "close now".
    for (const char* line : {"key sideways w", "key down", "button x down", "mouse 1", "mouse 1 nan",
                             "touches 0 flying 1 2", "pointer hover 0 1 2", "pointer scroll 0 1 2",
                             "pause maybe", "screen 0 720 10 10", "jump 3", "close now",
                             // An ad's card is pressed through the pointer events now.
                             "ad-press 1000 600"}) {
        std::string error;
        EXPECT_FALSE(SessionEvent::Parse(line, error)) << line;
        // The message must quote the whole line, so that it can be found in a long recording.
        EXPECT_NE(error.find(line), std::string::npos) << error;
    }
}

TEST(SessionRecording, TheStartAndTheFramesSurviveAWriteAndARead) {
    SessionRecording r;
    r.seed = 42;
    r.deviceId = "device 7";
    r.development = true;
    r.adFill = "never";
    r.windowWidth = 640;
    r.windowHeight = 360;
    r.started = 1798000000;
    r.safeArea = ScreenInsets{10, 0, 20, 5};
    // The first file holds line breaks and quotes and the second is empty, so both must pass
    // through a format made of single lines without being split or lost.
    r.files = {{"settings.json", "{\n  \"a\": 1\n}"}, {"empty", ""}};
    std::string text = r.HeaderText();
    // An event belongs to the frame line above it, so "key down w" ends up in frame 0. The note
    // and the blank line between them are skipped and do not count as events.
    text += SessionRecording::FrameLine(0, 1.0f / 60) + "\n# a person's note\n\nkey down w\n";
    // The carriage return checks that Windows line endings are accepted. After "end" no frame may
    // follow, but events may, and they are kept apart in afterLastFrame.
    text += SessionRecording::FrameLine(1, 0.1f) + "\r\nend\npause on\n";
    std::string error;
    const auto read = SessionRecording::Parse(text, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, 42u);
    EXPECT_EQ(read->deviceId, "device 7");
    EXPECT_TRUE(read->development);
    EXPECT_EQ(read->adFill, "never");
    EXPECT_EQ(read->windowWidth, 640);
    EXPECT_EQ(read->started, 1798000000);
    ASSERT_TRUE(read->safeArea);
    EXPECT_EQ(read->safeArea->right, 20);
    EXPECT_EQ(read->files, r.files);
    ASSERT_EQ(read->frames.size(), 2u);
    // The steps are compared for equality, not nearness: a step that came back rounded would make
    // a replay drift from the session it repeats.
    EXPECT_EQ(read->frames[0].step, 1.0f / 60) << "steps come back exactly";
    ASSERT_EQ(read->frames[0].events.size(), 1u);
    EXPECT_EQ(read->frames[0].events[0].kind, Kind::Key);
    EXPECT_EQ(read->frames[1].step, 0.1f);
    ASSERT_EQ(read->afterLastFrame.size(), 1u) << "what came after the last frame";
    EXPECT_EQ(read->afterLastFrame[0].kind, Kind::Pause);
    // 1798000000 seconds are 20810 whole days since the start of 1970 and 16000 seconds more,
    // which is 4 h 26 min 40 s into the day.
    EXPECT_EQ(SessionRecording::FormatTime(r.started), "2026-12-23T04:26:40Z");
}

// What a new recording may replace: an earlier recording (its start, or a part of it) or nothing,
// never a script, a save file or a log.
TEST(SessionRecording, OnlyAnEarlierRecordingOrNothingStartsLikeOne) {
    SessionRecording earlier;
    const std::string header = earlier.HeaderText();
    // The cut header ends after "se", in the middle of the seed line, as a recording broken off
    // early might. Leading notes, Windows line endings and a UTF-8 byte order mark before the
    // session line are accepted too.
    for (const std::string& head :
         {std::string(), header, header.substr(0, header.find("\nseed ") + 3),
          std::string("# a note\r\n\nsession 1\r\n"), std::string("\xEF\xBB\xBFsession 1\n")})
        EXPECT_TRUE(SessionRecording::StartsLikeOne(head)) << head;
    // A leading note is not enough, since scripts have them as well: the first real line decides,
    // and "sessions 1" shows that its word must match whole.
    for (const char* head :
         {"wait 4\ntap Play\n", "# a script\nquit\n", "8wx5NGbeI66n7JvlyJOh",
          "2026-12-26 02:12:47 [info] Orsel Strike 1.0.0\n", "{\n  \"LastLevel\": 1\n}", "sessions 1\n"})
        EXPECT_FALSE(SessionRecording::StartsLikeOne(head)) << head;
}

TEST(SessionRecording, ARecordingThatCannotBeReplayedFaithfullyIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (const Case& c : {
             Case{"seed 1\n", "line 1: a recording starts with"},
             Case{"session 2\n", "version 2"},
             Case{"session 1\nframe 1 0.01\n", "frame 1 where frame 0"},
             Case{"session 1\nframe 0 -1\n", "from 0 to 1"},
             Case{"session 1\nframe 0 0.01\nkey down w\nframe 2 0.01\n", "line 4"},
             Case{"session 1\nframe 0 0.01\nend\nframe 1 0.01\n", "a frame after the end"},
             Case{"session 1\nfile ../escape QQ==\n", "plain name"},
             Case{"session 1\nfile save %%%\n", "Base64"},
             Case{"session 1\nstarted yesterday\n", "UTC time"},
             Case{"session 1\nwindow 10 10\n", "window"},
             Case{"session 1\ncolour blue\n", "colour"},
             Case{"", "no session line"},
         }) {
        std::string error;
        EXPECT_FALSE(SessionRecording::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
    }
}

} // namespace
