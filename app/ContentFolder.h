#pragma once
// Where the game's data assets are, for both executables, found relative to the executable so that
// no build path is compiled in: a "content" folder beside it (the build tree links one there, and
// an unpacked copy of the game carries one), else the installed share/orsel-strike/content beside
// its bin folder.
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#ifdef __linux__
#include <sys/auxv.h>
#endif

namespace ContentFolder {

// The settings asset that every content folder holds.
inline constexpr const char* SettingsFile = "KRTSettings.json";
inline constexpr const char* InstalledPath = "../share/orsel-strike/content";

inline bool IsContentFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / SettingsFile, ec);
}

// The places looked at, in order.
inline std::vector<std::filesystem::path> Candidates(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The executable's own path, also when it was started through PATH or a symbolic link: the
    // name it was started by with its links resolved, else the kernel's record of it. That record
    // (/proc/self/exe) costs a start some 40 µs more to look up, as its process entry is made then.
    fs::path exe;
#ifdef __linux__
    if (const auto* started = reinterpret_cast<const char*>(::getauxval(AT_EXECFN)))
        if (char resolved[PATH_MAX]; ::realpath(started, resolved)) exe = resolved;
#endif
    if (exe.empty()) exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::weakly_canonical(fs::path(argv0), ec);
    const fs::path folder = exe.parent_path();
    return {folder / "content", (folder / InstalledPath).lexically_normal()};
}

// The first candidate that is a content folder; empty when there is none.
inline std::string Find(const char* argv0) {
    for (const auto& candidate : Candidates(argv0))
        if (IsContentFolder(candidate)) return candidate.string();
    return {};
}

// Folders of a content folder that the game can do without, each with what it does instead.
struct OptionalPart {
    const char* folder;
    const char* without;
};
inline constexpr OptionalPart OptionalParts[] = {
    {"Sdk", "the platform stand-ins (ads, cross-promotion) use their built-in settings"},
    {"Fonts", "texts are drawn with the system's DejaVu fonts, or not at all where it has none"},
};

// A warning for each optional folder that the content folder `folder` lacks.
inline std::vector<std::string> MissingParts(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> warnings;
    for (const OptionalPart& part : OptionalParts) {
        std::error_code ec;
        if (!fs::is_directory(fs::path(folder) / part.folder, ec))
            warnings.push_back("Content: no " + std::string(part.folder) + " folder in " + folder + "; " +
                               part.without);
    }
    return warnings;
}

// Why `folder` (given, or empty when none was found) cannot be used; empty when it can.
inline std::string Problem(const std::string& folder, const char* argv0) {
    namespace fs = std::filesystem;
    if (folder.empty()) {
        std::string looked;
        for (const auto& candidate : Candidates(argv0))
            looked += (looked.empty() ? "" : " and ") + candidate.string();
        return "no content folder found (looked in " + looked + "); give one with --content-dir";
    }
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec); // one look for both questions
    if (!fs::exists(status)) return "the content folder " + folder + " does not exist";
    if (!fs::is_directory(status)) return folder + " is not a folder";
    if (!IsContentFolder(folder)) return folder + " is not a content folder (it has no " + SettingsFile + ")";
    return {};
}

} // namespace ContentFolder
