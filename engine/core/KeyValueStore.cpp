/*
 * Holds typed settings in memory and keeps them in one JSON file. The first access through Loaded
 * reads the file into the context's Store; from then on reads and writes work on its map, and
 * changes set a flag. Save rewrites the whole file when that flag is set, so a change stays in
 * memory until then. Each EngineContext has its own Store, but the file's path comes from
 * Application.
 */
#include "engine/core/KeyValueStore.h"

#include "engine/core/Application.h"
#include "engine/core/AssetFields.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <map>
#include <variant>

namespace Engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store : ContextPart {
    // Set before the file is read, so it means the read was tried, not that it succeeded.
    bool loaded = false;
    bool changed = false;
    std::map<std::string, Value> values;
};

Store& TheStore() { return EngineContext::Current().Part<Store>(EngineContext::Slot::KeyValueStore); }

// Renames a damaged file to the first free "<path>.damaged", "<path>.damaged-2", ... name.
std::string KeepAside(const std::string& path) {
    // With ".damaged" taken, n = 2 gives ".damaged-2". Existing names are skipped because a rename
    // would replace the earlier copy on POSIX systems. An empty result means the rename failed or
    // all 999 names were taken.
    for (int n = 1; n < 1000; ++n) {
        const auto aside = path + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        std::error_code ec;
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(path, aside, ec);
        return ec ? std::string() : aside;
    }
    return {};
}

Store& Loaded() {
    Store& s = TheStore();
    if (s.loaded) return s;
    s.loaded = true;
    std::string text;
    const auto path = KeyValueStore::FilePath();
    RemoveStaleTemporaries(path);
    if (!ReadFile(path, text)) return s; // none yet (or a folder in its place)
    // With exceptions off, a syntax error yields a discarded value, which is not an object, so the
    // check below catches it along with valid JSON of another kind, such as an array.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        // Kept aside rather than overwritten by the next save, so that nothing is lost for good.
        const auto aside = KeepAside(path);
        Log::Warning("KeyValueStore: " + path + " is damaged; starting with empty settings" +
                     (aside.empty() ? std::string() : "; the damaged file is kept as " + aside));
        return s;
    }
    std::size_t skipped = 0;
    for (const auto& [key, entry] : json.items()) {
        // find runs on objects only; for other entries end() is a placeholder, and the condition
        // below rejects them before looking at it.
        const auto type = entry.is_object() ? entry.find("type") : entry.end();
        const auto value = entry.is_object() ? entry.find("value") : entry.end();
        if (!entry.is_object() || type == entry.end() || value == entry.end() || !type->is_string()) {
            ++skipped;
            continue;
        }
        const auto& t = type->get_ref<const std::string&>();
        int i = 0;
        float f = 0;
        std::string text;
        // Only what the type holds exactly: a fraction or an out-of-range number is unreadable.
        if (t == "int" && ReadJsonValue(*value, i))
            s.values[key] = i;
        else if (t == "float" && ReadJsonValue(*value, f))
            s.values[key] = f;
        else if (t == "string" && ReadJsonValue(*value, text))
            s.values[key] = std::move(text);
        else
            ++skipped;
    }
    if (skipped > 0)
        Log::Warning("KeyValueStore: " + std::to_string(skipped) +
                     (skipped == 1 ? " unreadable entry in " : " unreadable entries in ") + path +
                     (skipped == 1 ? " was skipped" : " were skipped"));
    return s;
}

// There is no conversion between types: after SetInt("volume", 3), GetFloat("volume", 0.5f)
// returns 0.5, as if the key were absent.
template <class T> std::optional<T> Find(const std::string& key) {
    auto& s = Loaded();
    auto it = s.values.find(key);
    if (it == s.values.end()) return std::nullopt;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return std::nullopt;
}

// Whether two values write the same entry. Floats compare by their bits: 0 and -0 are written
// differently, and NaN is not equal to itself.
bool SameEntry(const Value& a, const Value& b) {
    // An int 1 and a float 1 differ, as their type is written too; equal indices also keep the
    // std::get below from throwing.
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*x) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

// Storing the value a key already holds is no change: the game sets its settings at every start,
// and a quit that changed nothing writes nothing.
void Put(const std::string& key, Value value) {
    auto& s = Loaded();
    // try_emplace copies value, so it is still whole for the assignment below, and it leaves an
    // existing entry untouched for the comparison.
    auto [it, inserted] = s.values.try_emplace(key, value);
    if (!inserted && SameEntry(it->second, value)) return;
    it->second = std::move(value);
    s.changed = true;
}

} // namespace

std::string KeyValueStore::FilePath() { return Application::persistentDataPath() + "/settings.json"; }

bool KeyValueStore::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void KeyValueStore::DeleteKey(const std::string& key) {
    auto& s = Loaded();
    if (s.values.erase(key) > 0) s.changed = true;
}

void KeyValueStore::DeleteAll() {
    auto& s = Loaded();
    s.values.clear();
    // Set even when the map was already empty, unlike in DeleteKey, which needs an erased entry.
    s.changed = true;
}

void KeyValueStore::SetInt(const std::string& key, int value) { Put(key, value); }
void KeyValueStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void KeyValueStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

int KeyValueStore::GetInt(const std::string& key, int d) { return Find<int>(key).value_or(d); }
float KeyValueStore::GetFloat(const std::string& key, float d) { return Find<float>(key).value_or(d); }
std::string KeyValueStore::GetString(const std::string& key, const std::string& d) {
    return Find<std::string>(key).value_or(d);
}
std::optional<int> KeyValueStore::FindInt(const std::string& key) { return Find<int>(key); }
std::optional<float> KeyValueStore::FindFloat(const std::string& key) { return Find<float>(key); }
std::optional<std::string> KeyValueStore::FindString(const std::string& key) {
    return Find<std::string>(key);
}

bool KeyValueStore::Save() {
    // TheStore rather than Loaded: a store that was not loaded has no changes, so saving it need
    // not read the file.
    auto& s = TheStore();
    if (!s.loaded || !s.changed) return true;
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        if (auto* i = std::get_if<int>(&value))
            json[key] = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value))
            json[key] = {{"type", "float"}, {"value", *f}};
        else
            json[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    std::string text;
    try {
        text = json.dump(2);
    } catch (const nlohmann::json::exception&) {
        // A string that is not valid UTF-8; keep the rest rather than failing the whole save.
        Log::Warning("KeyValueStore: a string value is not valid UTF-8; its invalid bytes are replaced");
        // This alters just the written text; the map keeps the original bytes until the store is
        // loaded again.
        text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    std::error_code ec;
    // ec is not examined; the write below decides the result.
    std::filesystem::create_directories(Application::persistentDataPath(), ec);
    std::string error;
    if (!WriteFileAtomically(FilePath(), text, &error)) {
        Log::Warning("KeyValueStore: writing " + FilePath() + " failed: " + error);
        return false;
    }
    // Cleared only after a successful write, so the next Save tries a failed one again.
    s.changed = false;
    return true;
}

// Drops unsaved changes and clears loaded, so the next access reads the file again.
void KeyValueStore::Unload() { TheStore() = Store{}; }

} // namespace Engine
