#pragma once
// Where the game's data assets are, for both executables: a "content" folder shipped beside the
// executable, else the source tree's, which is what a build run from the tree uses.
#include <filesystem>
#include <string>

inline std::string FindContentFolder(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The executable's own path, also when it was started through PATH or a symbolic link.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::weakly_canonical(fs::path(argv0), ec);
    const fs::path beside = exe.parent_path() / "content";
    if (!ec && fs::is_regular_file(beside / "KRTSettings.json", ec)) return beside.string();
    return SHOOTER_CONTENT_DIR;
}
