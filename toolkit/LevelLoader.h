#pragma once
// Reads level files. A file that cannot be used gives no level and one warning line that names
// the file and the first problem found ("Level Levels/Level3: row 4 has 11 cells, expected 12");
// it never throws.
#include "toolkit/LevelData.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>

namespace Toolkit {

class LevelLoader {
public:
    // Resource path of a level's file in the content folder ("Levels/Level7").
    static std::string ResourcePath(int levelNumber);
    // Level N from the content folder (Engine::Resources::ContentRoot()).
    static std::optional<LevelData> LoadLevel(int levelNumber);
    // A level file by resource path, without the ".json".
    static std::optional<LevelData> Load(const std::string& resourcePath);
    // A level file by file-system path.
    static std::optional<LevelData> LoadFile(const std::string& filePath);
    // Parsed JSON; `name` appears in log lines.
    static std::optional<LevelData> FromJson(const nlohmann::json& json, const std::string& name);
    // The text of a level file.
    static std::optional<LevelData> FromText(const std::string& text, const std::string& name);
};

} // namespace Toolkit
