#pragma once
// A scratch folder for fuzz targets whose input arrives as files (save files, data assets, the
// engine store), emptied before every input so that nothing carries over from the one before.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace FuzzFiles {

// One folder per process, made on first use under the system's temporary folder.
inline const std::string& Scratch() {
    static const std::string folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "shooter-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return folder;
}

inline void Clear() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Scratch(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

inline void Write(const std::string& name, std::string_view content) {
    const auto path = std::filesystem::path(Scratch()) / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
}

} // namespace FuzzFiles
