#pragma once
// The engine's key-value settings store: typed values (int, float, string) under string keys,
// kept in the persistent data folder as "settings.json" and written atomically. Loaded at first
// use; written by Save, which the world calls when the application pauses or quits.
#include <optional>
#include <string>

namespace Engine {

class KeyValueStore {
public:
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    // A value stored under another type reads as the default.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static std::optional<int> FindInt(const std::string& key);
    static std::optional<float> FindFloat(const std::string& key);
    static std::optional<std::string> FindString(const std::string& key);

    // Writes the file when something changed (storing the value a key holds is no change); false
    // (and a warning) when writing failed.
    static bool Save();
    // Forgets the loaded table so that the next use reads the file again (tests, folder changes).
    static void Unload();
    static std::string FilePath();
};

} // namespace Engine
