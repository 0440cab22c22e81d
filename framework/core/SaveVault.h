#pragma once
// The save file: one process-wide table of typed values (string, 32-bit int, float, bool, 64-bit
// int) under case-sensitive keys, loaded from the persistent data folder at first use and written
// back whole by Flush, in plain text or enciphered. Keys that only the engine's key-value store
// holds are taken over from there, key by key, when first read.
//
// Everything runs on the main thread; the store takes no lock.
#include "framework/core/SaveVaultFormat.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Orsel {

// A getter asked for another type than the one stored under the key. The table is unchanged.
class SaveVaultTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One entry as the save-file tool shows it.
struct SaveVaultRecord {
    std::string key;
    std::string typeName;  // "System.Int32", ...
    std::string valueText; // as written to the file
};

// A save file that loading found but could not read (another device's key, or damage), and the
// copy kept beside it (empty when no copy could be made).
struct SaveVaultUnreadableFile {
    std::string path;
    std::string keptAs;
};

class SaveVault {
public:
    SaveVault() = delete;

    static constexpr const char* PARAMETERS_SEPERATOR = SaveVaultFormat::PARAMETERS_SEPERATOR;
    static constexpr const char* KEY_VALUE_SEPERATOR = SaveVaultFormat::KEY_VALUE_SEPERATOR;

    static constexpr const char* ReleaseFileName = "/QASettings.ini";
    static constexpr const char* ReleaseSecureFileName = "/AdvancedQASettings.ini";
    static constexpr const char* DebugFileName = "/SaveVault.txt";
    static constexpr const char* DebugSecureFileName = "/AdvancedSaveVault.txt";
    // The application setting that holds the cipher password (4 ASCII characters).
    static constexpr const char* PasswordSetting = "saveVaultPassword";

    static constexpr const char* FlushFailedLog = "SaveVault::Flush() opening file for writing failed: ";
    static constexpr const char* UnreadableLog = "SaveVault: the save file cannot be read; it was kept as ";
    static constexpr const char* DamagedLog = "SaveVault: the save file is damaged; a copy was kept as ";
    static constexpr const char* KeepAsideFailedLog =
        "SaveVault: could not keep the unreadable save file aside: ";
    static constexpr const char* LegacyKeyLog =
        "SaveVault: the save was enciphered under the identifier shared by devices without one; "
        "it is enciphered under this device's own at the next save";
    static constexpr const char* PlainFallbackLog = "SaveVault: reading the plain save file instead: ";
    static constexpr const char* MissingPasswordLog =
        "SaveVault: the application setting saveVaultPassword is missing; the save file key is incomplete";
    // Said when the enciphered save cannot be read and the key is incomplete: the fault is most
    // likely the content's (a damaged Application file), not the save, so the save stays as it is.
    static constexpr const char* HeldUnreadableLog =
        "SaveVault: the save file cannot be read while the key is incomplete; it is left as it is and "
        "nothing is saved in this run: ";
    static constexpr const char* UnreadableSuffix = ".unreadable-";
    static constexpr const char* DamagedSuffix = ".damaged-";

    static bool HasKey(const std::string& key);

    static void SetString(const std::string& key, const std::string& value);
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetBool(const std::string& key, bool value);
    static void SetLong(const std::string& key, int64_t value);

    // The text form of whatever is stored (an integer 5 gives "5").
    static std::optional<std::string> GetString(const std::string& key);
    static std::string GetString(const std::string& key, const std::string& defaultValue);
    // The typed getters throw SaveVaultTypeError when the key holds another type.
    static int32_t GetInt(const std::string& key);
    static int32_t GetInt(const std::string& key, int32_t defaultValue);
    static float GetFloat(const std::string& key);
    static float GetFloat(const std::string& key, float defaultValue);
    static int64_t GetLong(const std::string& key);
    static int64_t GetLong(const std::string& key, int64_t defaultValue);
    static bool GetBool(const std::string& key);
    static bool GetBool(const std::string& key, bool defaultValue);
    // The reads that game code uses: as the getters with a default, but a key that holds another
    // type gives nullopt instead of the type error, with one warning per key for the run (callers
    // ask every frame), and the table stays as it is. Each caller decides what it does then: keep
    // its default, or start the key afresh.
    static std::optional<int32_t> TryGetInt(const std::string& key, int32_t defaultValue);
    static std::optional<float> TryGetFloat(const std::string& key, float defaultValue);
    static std::optional<int64_t> TryGetLong(const std::string& key, int64_t defaultValue);
    static std::optional<bool> TryGetBool(const std::string& key, bool defaultValue);

    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void EnableEncryption(bool enabled);

    // Writes the whole table when anything changed since loading, unless the file already holds
    // this table in this form (the last complete Flush of this run wrote it, or it was read cleanly
    // at the start and nothing changed since): such a Flush writes nothing. Storing the value a key already
    // holds is no change for that; DeleteKey (also of a missing key), DeleteAll, a default added by a getter
    // and a key taken over from the engine's store are. The file is replaced atomically, so a crash or a full
    // disk leaves the last good save in place. Returns false (after the warning) when the file could not be
    // written; the table stays changed and the next Flush writes again.
    static bool Flush();

    static const std::string& fileName();
    static const std::string& secureFileName();
    static bool securityModeEnabled();
    static bool hashTableChanged();
    static const std::string& serializedInput();
    static const std::string& serializedOutput();

    // The save file that loading could not read, if any: the table then starts without it, and the
    // next Flush replaces it. Tools that act for a person ask before they write.
    static std::optional<SaveVaultUnreadableFile> Unreadable();
    // Whether the key lacks the application's password setting (MissingPasswordLog): an enciphered
    // save is then unreadable whoever's device wrote it.
    static bool keyIncomplete();

    // Every entry, sorted by key.
    static std::vector<SaveVaultRecord> Records();
    // The plain text that Flush would write now.
    static std::string Serialize();

    // Tests only: forgets the table and the chosen file names, so that the next use loads from
    // disk again as a fresh process would.
    static void ResetForTests();
};

} // namespace Orsel
