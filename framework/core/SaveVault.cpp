#include "framework/core/SaveVault.h"

#include "framework/core/SaveVaultCipher.h"

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <unordered_set>

namespace Orsel {
namespace {

namespace fs = std::filesystem;

struct VaultState {
    bool loaded = false;
    SaveVaultTable entries;
    bool hashTableChanged = false;
    bool securityModeEnabled = false;
    // The file holds exactly the table, in the form `fileEnciphered`, since a Flush that completed
    // in this run: quitting flushes once per manager, and those repeats must not write again.
    bool fileCurrent = false;
    bool fileEnciphered = false;
    std::string serializedOutput;
    std::string serializedInput;
    std::string fileName;
    std::string secureFileName;
    SaveVaultCipher::Key bytes{};
    // The key that builds before kept device identifiers used on every device without one: a save
    // made there is read with it once and enciphered under this device's key at the next Flush.
    std::optional<SaveVaultCipher::Key> legacyBytes;
    // Keys whose wrong type was already reported this run: readers ask every frame.
    std::unordered_set<std::string> typeWarned;
    // A save file that loading found but could not read, and where its copy was kept.
    std::optional<SaveVaultUnreadableFile> unreadable;
    // The application's password setting is missing, so the key is not the one saves are made with.
    bool keyIncomplete = false;
    // An enciphered save that the incomplete key could not read: no Flush may replace or delete it,
    // or a damaged content file would cost the player the profile.
    bool holdUnreadable = false;
    bool holdWarned = false;
    // The bytes a save file held when it was read at the start or last written here: a Flush of
    // other bytes replaces it without reading it back first.
    std::string knownPath;
    std::string knownText;
};

VaultState& Raw() {
    static VaultState state;
    return state;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Save files are mostly ASCII: skip 32 such bytes at a time.
        if (i + 32 <= text.size()) {
            uint64_t words[4];
            std::memcpy(words, text.data() + i, sizeof words);
            if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) == 0) {
                i += 32;
                continue;
            }
        }
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length;
        uint32_t min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        uint32_t code = c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

// A wrong key still passes the padding check about once in 256 tries, and then gives random
// bytes. A save holds any bytes that a setter accepted, so text that is not UTF-8 is taken when
// it reads as records throughout, which random bytes practically never do.
bool IsThisDevicesSave(std::string_view plain) {
    return IsValidUtf8(plain) || SaveVaultFormat::IsWellFormed(plain);
}

std::string Timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
#if defined(_WIN32)
    gmtime_s(&parts, &now);
#else
    gmtime_r(&now, &parts);
#endif
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &parts);
    return buffer;
}

// A name beside `path` that no file has yet, so a kept file is never overwritten.
std::string FreeName(const std::string& path, const char* suffix) {
    const std::string base = path + suffix + Timestamp();
    std::string candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

bool SameContent(const std::string& a, const std::string& b) {
    std::string x, y;
    return Engine::ReadFile(a, x) && Engine::ReadFile(b, y) && x == y;
}

// Keeps a copy of a save file that this run cannot (fully) use, beside it under a new name, before
// the next Flush replaces it. Loading again (the next start, the save-file tool) finds the copy
// already there and makes no second one. When there is no room for a copy the file itself is
// renamed, which needs none. Returns where the file was kept, empty when it could not be.
std::string KeepAside(const std::string& path, const char* suffix, const char* logPrefix) {
    const fs::path original(path);
    const std::string prefix = original.filename().string() + suffix;
    std::error_code ec;
    const fs::path folder = original.has_parent_path() ? original.parent_path() : fs::path(".");
    fs::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0 && SameContent(it->path().string(), path)) {
            Engine::Log::Warning(std::string(logPrefix) + it->path().string());
            return it->path().string();
        }
    }
    const std::string aside = FreeName(path, suffix);
    ec.clear();
    fs::copy_file(path, aside, ec);
    if (ec) {
        std::error_code removeError;
        fs::remove(aside, removeError);
        ec.clear();
        fs::rename(path, aside, ec);
    }
    if (ec) {
        Engine::Log::Error(std::string(SaveVault::KeepAsideFailedLog) + path + " (" + ec.message() + ")");
        return {};
    }
    Engine::Log::Warning(std::string(logPrefix) + aside);
    return aside;
}

void KeepUnreadable(VaultState& s, const std::string& path) {
    std::string copy = KeepAside(path, SaveVault::UnreadableSuffix, SaveVault::UnreadableLog);
    if (!s.unreadable) s.unreadable = SaveVaultUnreadableFile{path, std::move(copy)};
}

std::string WithoutLineEnd(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    if (!text.empty() && text.back() == '\r') text.pop_back();
    return text;
}

void LoadFile(VaultState& s) {
    std::string input;
    std::string source;
    bool haveInput = false;
    // Read straight away: the enciphered save is there at nearly every start, and only a failed
    // read asks whether it is missing or unreadable.
    std::string text;
    const bool read = Engine::ReadFile(s.secureFileName, text);
    if (read || Engine::FileExists(s.secureFileName)) {
        std::optional<std::string> plain;
        bool legacy = false;
        bool readable = false; // deciphered to a save of this device (checked once: it reads it all)
        if (read) {
            s.knownPath = s.secureFileName;
            s.knownText = text;
            text = WithoutLineEnd(std::move(text));
            plain = SaveVaultCipher::Decipher(text, s.bytes);
            readable = plain && IsThisDevicesSave(*plain);
            if (!readable && s.legacyBytes) {
                plain = SaveVaultCipher::Decipher(text, *s.legacyBytes);
                legacy = true;
                readable = plain && IsThisDevicesSave(*plain);
            }
        }
        if (readable) {
            input = std::move(*plain);
            source = s.secureFileName;
            haveInput = true;
            if (legacy) {
                // Written again under this device's own key at the next Flush; until then the
                // file stays as it was, so nothing is lost if the game stops first.
                Engine::Log::Info(SaveVault::LegacyKeyLog);
                s.hashTableChanged = true;
                s.fileCurrent = false;
            }
        } else {
            // Another device's key or a damaged file: keep it for support, start without it.
            s.knownPath.clear();
            KeepUnreadable(s, s.secureFileName);
            if (s.keyIncomplete) s.holdUnreadable = true;
            if (Engine::FileExists(s.fileName))
                Engine::Log::Warning(std::string(SaveVault::PlainFallbackLog) + s.fileName);
        }
    }
    if (!haveInput && Engine::FileExists(s.fileName)) {
        if (Engine::ReadFile(s.fileName, input)) {
            source = s.fileName;
            haveInput = true;
        } else {
            KeepUnreadable(s, s.fileName);
        }
    }
    if (!haveInput) return;
    s.serializedInput = WithoutLineEnd(std::move(input));
    int damaged = 0;
    if (!s.serializedInput.empty())
        damaged = SaveVaultFormat::Deserialize(s.serializedInput, s.entries).damagedRecords;
    if (damaged > 0) KeepAside(source, SaveVault::DamagedSuffix, SaveVault::DamagedLog);
    // A file read whole, under this device's key, with no other save beside it, already holds the
    // table: until something changes, a Flush in the same form has nothing to write. A damaged,
    // legacy or unreadable file is written again at the first Flush, as before.
    const bool enciphered = source == s.secureFileName;
    const std::string& other = enciphered ? s.fileName : s.secureFileName;
    if (damaged == 0 && !s.hashTableChanged && !s.unreadable && !Engine::FileExists(other)) {
        s.fileCurrent = true;
        s.fileEnciphered = enciphered;
    }
}

VaultState& State() {
    VaultState& s = Raw();
    if (s.loaded) return s;
    s.loaded = true;
    const bool debug = Engine::Application::isDebugBuild();
    const std::string& folder = Engine::Application::persistentDataPath();
    s.fileName = folder + (debug ? SaveVault::DebugFileName : SaveVault::ReleaseFileName);
    s.secureFileName = folder + (debug ? SaveVault::DebugSecureFileName : SaveVault::ReleaseSecureFileName);
    const std::string password = Engine::Application::Setting(SaveVault::PasswordSetting);
    s.keyIncomplete = password.size() < 4;
    if (s.keyIncomplete) Engine::Log::Warning(SaveVault::MissingPasswordLog);
    const std::string& device = Engine::Application::deviceUniqueIdentifier();
    s.bytes = SaveVaultCipher::MakeKey(password, device);
    const auto legacy = SaveVaultCipher::MakeKey(password, Engine::Application::LegacyFallbackDeviceId);
    if (legacy != s.bytes) s.legacyBytes = legacy;
    Engine::RemoveStaleTemporaries(s.fileName);
    Engine::RemoveStaleTemporaries(s.secureFileName);
    LoadFile(s);
    return s;
}

// Whether two values write the same record. Floats compare by their bits, since 0 and -0 are
// written differently and NaN is not equal to itself.
bool SameRecord(const SaveVaultValue& a, const SaveVaultValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* x = std::get_if<float>(&a))
        return std::bit_cast<uint32_t>(*x) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

void MarkChanged(VaultState& s) {
    s.hashTableChanged = true;
    s.fileCurrent = false;
}

void Put(const std::string& key, SaveVaultValue value) {
    auto& s = State();
    s.typeWarned.erase(key); // a new value may be wrong again, and that is worth saying again
    // Storing the value a key already holds leaves the file as it is, so it is no reason to write
    // it again; it still counts for a Flush when the file is not in the form chosen now (or was not
    // read cleanly at the start), which then writes the table in that form.
    s.hashTableChanged = true;
    auto [it, inserted] = s.entries.try_emplace(key, std::move(value));
    if (inserted) {
        s.fileCurrent = false;
    } else if (!SameRecord(it->second, value)) {
        it->second = std::move(value);
        s.fileCurrent = false;
    }
}

std::string TypeErrorText(const std::string& key, const SaveVaultValue& stored, const char* wanted) {
    return "SaveVault: key '" + key + "' holds a " + SaveVaultFormat::TypeName(stored) + ", not a " + wanted;
}

// A value that only the engine's key-value store holds moves into the table, for good.
template <class T> std::optional<T> TakeOver(const std::string& key, std::optional<T> found) {
    if (found) {
        Put(key, *found);
        Engine::KeyValueStore::DeleteKey(key);
    }
    return found;
}

// The common shape of the typed getters: the stored value, else a value moved over from the
// engine's store, else the default (added to the table only when the caller gave one).
// A record loaded with no usable value reads as missing but is left in place, so that the next
// Flush writes it back unchanged.
enum class OnWrongType { Throw, Warn };

template <class T, class Find>
std::optional<T> TypedGet(const std::string& key, const std::optional<T>& defaultValue, const char* typeName,
                          Find findInEngine, OnWrongType onWrongType) {
    auto& s = State();
    if (auto it = s.entries.find(key); it != s.entries.end()) {
        if (const T* v = std::get_if<T>(&it->second)) return *v;
        if (std::holds_alternative<SaveVaultUnreadable>(it->second)) return defaultValue.value_or(T{});
        const std::string error = TypeErrorText(key, it->second, typeName);
        if (onWrongType == OnWrongType::Throw) throw SaveVaultTypeError(error);
        if (s.typeWarned.insert(key).second) Engine::Log::Warning(error);
        return std::nullopt;
    }
    if (std::optional<T> moved = TakeOver(key, findInEngine())) return *moved;
    if (defaultValue) {
        Put(key, *defaultValue);
        return *defaultValue;
    }
    return T{};
}

template <class T> auto NotConsulted() {
    return [] { return std::optional<T>(); };
}

} // namespace

bool SaveVault::HasKey(const std::string& key) { return State().entries.count(key) > 0; }

void SaveVault::SetString(const std::string& key, const std::string& value) { Put(key, value); }
void SaveVault::SetInt(const std::string& key, int32_t value) { Put(key, value); }
void SaveVault::SetFloat(const std::string& key, float value) { Put(key, value); }
void SaveVault::SetBool(const std::string& key, bool value) { Put(key, value); }
void SaveVault::SetLong(const std::string& key, int64_t value) { Put(key, value); }

std::optional<std::string> SaveVault::GetString(const std::string& key) {
    auto& s = State();
    if (auto it = s.entries.find(key); it != s.entries.end()) {
        if (std::holds_alternative<SaveVaultUnreadable>(it->second)) return std::nullopt;
        return SaveVaultFormat::ValueText(it->second);
    }
    return TakeOver(key, Engine::KeyValueStore::FindString(key));
}

std::string SaveVault::GetString(const std::string& key, const std::string& defaultValue) {
    // A record loaded with no usable value is held but reads as missing; it is not replaced.
    const bool held = HasKey(key);
    if (auto text = GetString(key)) return *text;
    if (!held) Put(key, defaultValue);
    return defaultValue;
}

namespace {
auto IntInEngine(const std::string& key) {
    return [&key] { return Engine::KeyValueStore::FindInt(key); };
}
auto FloatInEngine(const std::string& key) {
    return [&key] { return Engine::KeyValueStore::FindFloat(key); };
}
constexpr auto Throw = OnWrongType::Throw;
constexpr auto Warn = OnWrongType::Warn;
} // namespace

int32_t SaveVault::GetInt(const std::string& key) {
    return *TypedGet<int32_t>(key, std::nullopt, SaveVaultFormat::IntTypeName, IntInEngine(key), Throw);
}
int32_t SaveVault::GetInt(const std::string& key, int32_t defaultValue) {
    return *TypedGet<int32_t>(key, defaultValue, SaveVaultFormat::IntTypeName, IntInEngine(key), Throw);
}
float SaveVault::GetFloat(const std::string& key) {
    return *TypedGet<float>(key, std::nullopt, SaveVaultFormat::FloatTypeName, FloatInEngine(key), Throw);
}
float SaveVault::GetFloat(const std::string& key, float defaultValue) {
    return *TypedGet<float>(key, defaultValue, SaveVaultFormat::FloatTypeName, FloatInEngine(key), Throw);
}
int64_t SaveVault::GetLong(const std::string& key) {
    return *TypedGet<int64_t>(key, std::nullopt, SaveVaultFormat::LongTypeName, NotConsulted<int64_t>(),
                              Throw);
}
int64_t SaveVault::GetLong(const std::string& key, int64_t defaultValue) {
    return *TypedGet<int64_t>(key, defaultValue, SaveVaultFormat::LongTypeName, NotConsulted<int64_t>(),
                              Throw);
}
bool SaveVault::GetBool(const std::string& key) {
    return *TypedGet<bool>(key, std::nullopt, SaveVaultFormat::BoolTypeName, NotConsulted<bool>(), Throw);
}
bool SaveVault::GetBool(const std::string& key, bool defaultValue) {
    return *TypedGet<bool>(key, defaultValue, SaveVaultFormat::BoolTypeName, NotConsulted<bool>(), Throw);
}

std::optional<int32_t> SaveVault::TryGetInt(const std::string& key, int32_t defaultValue) {
    return TypedGet<int32_t>(key, defaultValue, SaveVaultFormat::IntTypeName, IntInEngine(key), Warn);
}
std::optional<float> SaveVault::TryGetFloat(const std::string& key, float defaultValue) {
    return TypedGet<float>(key, defaultValue, SaveVaultFormat::FloatTypeName, FloatInEngine(key), Warn);
}
std::optional<int64_t> SaveVault::TryGetLong(const std::string& key, int64_t defaultValue) {
    return TypedGet<int64_t>(key, defaultValue, SaveVaultFormat::LongTypeName, NotConsulted<int64_t>(), Warn);
}
std::optional<bool> SaveVault::TryGetBool(const std::string& key, bool defaultValue) {
    return TypedGet<bool>(key, defaultValue, SaveVaultFormat::BoolTypeName, NotConsulted<bool>(), Warn);
}

void SaveVault::DeleteKey(const std::string& key) {
    auto& s = State();
    s.typeWarned.erase(key);
    s.entries.erase(key);
    MarkChanged(s); // even for a missing key, as callers use it to ask for a write
}

void SaveVault::DeleteAll() {
    auto& s = State();
    s.typeWarned.clear();
    s.entries.clear();
    MarkChanged(s);
}

void SaveVault::EnableEncryption(bool enabled) { State().securityModeEnabled = enabled; }

bool SaveVault::Flush() {
    auto& s = State();
    if (!s.hashTableChanged) return true;
    if (s.fileCurrent && s.fileEnciphered == s.securityModeEnabled) return true;
    if (s.holdUnreadable) {
        if (!s.holdWarned) Engine::Log::Error(std::string(HeldUnreadableLog) + s.secureFileName);
        s.holdWarned = true;
        return false;
    }
    std::string enciphered;
    s.serializedOutput = SaveVaultFormat::Serialize(s.entries);
    if (s.securityModeEnabled) enciphered = SaveVaultCipher::Encipher(s.serializedOutput, s.bytes);
    const std::string_view text = s.securityModeEnabled ? std::string_view(enciphered) : s.serializedOutput;
    const std::string& target = s.securityModeEnabled ? s.secureFileName : s.fileName;
    const std::string& other = s.securityModeEnabled ? s.fileName : s.secureFileName;

    std::error_code ec;
    const fs::path folder = fs::path(target).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);
    // The new text is complete on disk before it replaces the old file, and the other file goes
    // only after that, so at every moment one complete save exists.
    std::string error;
    // Bytes known to differ from the file's are written without reading the file first; the same
    // bytes are compared with the file, which then stays as it is.
    const bool differs = s.knownPath == target && s.knownText != text;
    if (!(differs ? Engine::ReplaceFileAtomically(target, text, &error)
                  : Engine::WriteFileAtomically(target, text, &error))) {
        // The cause (a full disk, a missing permission) belongs in the warning itself: it is the
        // line a player's report or a support tool shows.
        Engine::Log::Warning(std::string(FlushFailedLog) + target +
                             (error.empty() ? "" : " (" + error + ")"));
        return false;
    }
    s.knownPath = target;
    s.knownText = text;
    s.serializedOutput.clear();
    if (Engine::FileExists(other)) {
        fs::remove(other, ec);
        if (ec) {
            // The other file would win or linger at the next start, so the next Flush tries again.
            Engine::Log::Warning("SaveVault::Flush() could not delete " + other + ": " + ec.message());
            return true;
        }
    }
    s.fileCurrent = true;
    s.fileEnciphered = s.securityModeEnabled;
    return true;
}

const std::string& SaveVault::fileName() { return State().fileName; }
const std::string& SaveVault::secureFileName() { return State().secureFileName; }
bool SaveVault::securityModeEnabled() { return State().securityModeEnabled; }
bool SaveVault::hashTableChanged() { return State().hashTableChanged; }
const std::string& SaveVault::serializedInput() { return State().serializedInput; }
const std::string& SaveVault::serializedOutput() { return State().serializedOutput; }

std::optional<SaveVaultUnreadableFile> SaveVault::Unreadable() { return State().unreadable; }
bool SaveVault::keyIncomplete() { return State().keyIncomplete; }

std::vector<SaveVaultRecord> SaveVault::Records() {
    const auto& s = State();
    std::vector<SaveVaultRecord> records;
    records.reserve(s.entries.size());
    for (const auto& [key, value] : s.entries)
        records.push_back({key, SaveVaultFormat::TypeName(value), SaveVaultFormat::ValueText(value)});
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    return records;
}

std::string SaveVault::Serialize() { return SaveVaultFormat::Serialize(State().entries); }

void SaveVault::ResetForTests() { Raw() = VaultState{}; }

} // namespace Orsel
