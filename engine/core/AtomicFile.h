#pragma once
// Replaces a file's content so that a crash or a full disk never leaves it half written: the text
// goes to a temporary file beside the target, is flushed to disk, and is renamed over the target.
#include <string>
#include <string_view>

namespace Engine {

// True when the target now holds exactly `content`; on failure the target is untouched. A target
// that already holds exactly `content` is left as it is (nothing written, nothing synced). The
// folder's sync after the rename waits for the end of a FolderSyncBatch when one is open on this
// thread. The first write of a target in a process also removes the stale temporaries beside it
// (see below).
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);
// The same for a caller that knows the target holds other bytes (it read or wrote the file itself):
// the target is not read first.
bool ReplaceFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);
// Appends `line` and a line feed to the file as one whole line. When the write fails part way (a
// full disk), the file is cut back to where it was, so it never ends in half a line. False, with
// the system's reason in `error`, when the line could not be written. A file that does not end
// with a line feed (an earlier write cut short) gets one first, so the line stays whole.
bool AppendLine(const std::string& path, std::string_view line, std::string* error = nullptr);
// Reads a whole file; false when it cannot be opened.
bool ReadFile(const std::string& path, std::string& content);
bool FileExists(const std::string& path);
// Removes the temporary files that an interrupted write of `path` left beside it. Only those
// older than a minute go, since no writer still owns them by then. A folder is listed once per
// process: later calls for any target in it go by that listing and the files written here since
// (the data folder is the game's alone while it runs), and check each name's age afresh.
void RemoveStaleTemporaries(const std::string& path);

} // namespace Engine
