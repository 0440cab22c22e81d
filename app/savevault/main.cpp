// savevault: reads and changes a data folder's save file with the game's own store code, for
// support staff and tests.
#include "app/ContentFolder.h"
#include "app/ProductVersion.h"
#include "framework/core/OrselSettings.h"
#include "framework/core/SaveVault.h"
#include "framework/core/SaveVaultFormat.h"

#include "engine/core/Application.h"
#include "engine/core/DataFolderLock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Run returns these and main hands them to the shell as they are. The exit status list in Help
// spells out the same numbers, so a change to one needs the same change in the other.
constexpr int ExitOk = 0;
constexpr int ExitWriteFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitInUse = 3;
constexpr int ExitUnreadable = 4;

constexpr const char* Help = R"(Usage: savevault --data-dir DIR [options] COMMAND

Reads and changes the save file of a data folder, with the game's own store code.

Options:
  --data-dir DIR      the game's persistent data folder (required; must exist)
  --device-id ID      the device identifier the file was enciphered with (default: this machine's)
  --content-dir DIR   the game's content folder (default: found beside this program)
  --development       use the development build's file names (SaveVault.txt, AdvancedSaveVault.txt)
  --plain             write the plain file, whatever the settings asset says
  --encrypted         write the enciphered file, whatever the settings asset says
  --force             let set and delete replace a save file that cannot be read (a copy of it
                      is kept beside it first)
  --version           show the version
  --help              show this text

Commands:
  list                    print every record, one a line: KEY<TAB>TYPE<TAB>VALUE, sorted by key;
                          TYPE is string, int, float, bool or long (or the stored type name of a
                          record this build cannot read); a backslash, tab, line feed or carriage
                          return inside KEY or VALUE is shown as \\, \t, \n or \r
  set KEY TYPE VALUE      store VALUE under KEY as TYPE (string, int, float, bool, long), then write
  delete KEY              remove KEY, then write

Without --plain or --encrypted the file is written enciphered or plain as the settings asset
"KRTSettings" says (encryptedSaveVault).

While a game runs on the data folder, list works and set and delete refuse to write.

A save file that cannot be read (enciphered with another device identifier, or damaged) is never
replaced unless --force is given: list and the refused set or delete say which file it is and
where a copy of it was kept (one copy per content, however often they are run).

Exit status: 0 done, 1 the file could not be written, 2 bad arguments, type, value or folder,
3 a running game holds the data folder (nothing was written), 4 the save file cannot be read
(nothing was written; check --device-id, or use --force).
)";

// Reports a bad argument on stderr and returns the status for it, so that a caller can report and
// leave in one statement.
int Usage(const std::string& message) {
    std::cerr << "savevault: " << message << " (see savevault --help)\n";
    return ExitUsage;
}

// Escapes the characters that would break the one-record-per-line, tab-separated listing. The
// backslash is escaped too, so that a real tab (shown as \t) and a backslash followed by the
// letter t (shown as \\t) stay distinct. Every other byte passes through unchanged, so UTF-8 text
// survives.
std::string Shown(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Turns the stored type name into the word that the set command takes. A name outside these five
// is returned as stored, so list still shows records of a type this build does not know.
std::string ShortType(const std::string& typeName) {
    using F = Orsel::SaveVaultFormat;
    if (typeName == F::StringTypeName) return "string";
    if (typeName == F::IntTypeName) return "int";
    if (typeName == F::FloatTypeName) return "float";
    if (typeName == F::BoolTypeName) return "bool";
    if (typeName == F::LongTypeName) return "long";
    return typeName;
}

// Explains an unreadable save for both list and the refused set or delete. It ends without a line
// end or full stop, because the callers append their own ending.
std::string UnreadableText(const Orsel::SaveVaultUnreadableFile& file) {
    // Without the content's password no device's save can be read: the identifier is not the cause.
    std::string text = Orsel::SaveVault::keyIncomplete()
                           ? "the save file " + file.path + " cannot be read without the password setting " +
                                 Orsel::SaveVault::PasswordSetting + " of " +
                                 Engine::Resources::ContentRoot() +
                                 "/Application.json (is --content-dir the game's content folder?)"
                           : "the save file " + file.path + " cannot be read with the device identifier '" +
                                 Engine::Application::deviceUniqueIdentifier() +
                                 "' (is --device-id the one of the device that wrote it?)";
    // An empty keptAs means that no copy could be kept, so the message then leaves the copy out.
    if (!file.keptAs.empty()) text += "; a copy is kept as " + file.keptAs;
    return text;
}

// Stores the value under its type; false when the text is not a value of that type.
bool Store(const std::string& key, const std::string& type, const std::string& text) {
    using F = Orsel::SaveVaultFormat;
    // A string is stored exactly as given: the escapes that list prints are not undone, so a typed
    // \t stays two characters. The other types are parsed first and reach the setter only when the
    // parse succeeds, so a refused value changes no record.
    if (type == "string") {
        Orsel::SaveVault::SetString(key, text);
    } else if (type == "int") {
        int32_t v;
        if (!F::ParseInt(text, v)) return false;
        Orsel::SaveVault::SetInt(key, v);
    } else if (type == "long") {
        int64_t v;
        if (!F::ParseLong(text, v)) return false;
        Orsel::SaveVault::SetLong(key, v);
    } else if (type == "float") {
        float v;
        if (!F::ParseFloat(text, v)) return false;
        // Takes every remaining type as bool. This relies on Run having already refused a type
        // that is not one of the five.
        Orsel::SaveVault::SetFloat(key, v);
    } else {
        bool v;
        if (!F::ParseBool(text, v)) return false;
        Orsel::SaveVault::SetBool(key, v);
    }
    return true;
}

// Works in stages, each of which may end the run with its own status: parse the options, check the
// command's shape, check the folders, set up the engine, then either list or lock, change and
// write. Refusals before the last stage therefore come before the save has been changed.
int Run(int argc, char** argv) {
    std::optional<std::string> dataDir;
    std::optional<std::string> deviceId;
    std::string contentDir;
    bool development = false;
    bool force = false;
    std::optional<bool> encrypted;
    std::vector<std::string> command;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // From the first command word on, everything belongs to the command, even when it begins
        // with dashes. In "set offset int -5" the -5 is a value, and "set note string --plain"
        // stores the text --plain. Options must therefore stand before the command.
        if (!command.empty()) {
            command.push_back(arg);
            continue;
        }
        // "--data-dir=DIR" is "--data-dir DIR".
        std::optional<std::string> inlineValue;
        // Splits only arguments that begin with two dashes, and only at the first equals sign:
        // "--data-dir=a=b" gives the option --data-dir and the value a=b.
        if (const auto equals = arg.find('='); arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            inlineValue = arg.substr(equals + 1);
            arg.resize(equals);
        }
        bool valueTaken = false;
        // Fetches the current option's value: the inline one if there is one, otherwise the next
        // argument, which it consumes by advancing the loop's own i. Call it at most once per
        // option, or it swallows a further argument. It gives nullopt when the arguments have run
        // out.
        auto value = [&]() -> std::optional<std::string> {
            valueTaken = true;
            if (inlineValue) return inlineValue;
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << "savevault (Orsel Strike " << ProductVersion << ")\n" << Help;
            return ExitOk;
        } else if (arg == "--version") {
            std::cout << "savevault (Orsel Strike " << ProductVersion << ")\n";
            return ExitOk;
        } else if (arg == "--data-dir") {
            // An empty value is let through here, as in "--data-dir=", and is refused later by the
            // check that the folder exists. When the option is repeated, the last one counts.
            dataDir = value();
            if (!dataDir) return Usage("--data-dir needs a folder");
        } else if (arg == "--device-id") {
            deviceId = value();
            if (!deviceId || deviceId->empty()) return Usage("--device-id needs an identifier");
        } else if (arg == "--content-dir") {
            const auto folder = value();
            if (!folder || folder->empty()) return Usage("--content-dir needs a folder");
            contentDir = *folder;
        } else if (arg == "--development") {
            development = true;
        } else if (arg == "--force") {
            force = true;
        } else if (arg == "--plain" || arg == "--encrypted") {
            // Left unset, encrypted means that the settings asset decides. Repeating the same
            // option is harmless; only the opposite one is refused.
            const bool wanted = arg == "--encrypted";
            if (encrypted && *encrypted != wanted) return Usage("--plain and --encrypted exclude each other");
            encrypted = wanted;
        } else if (arg.rfind("--", 0) == 0) {
            // Only a double dash marks an unknown option here. Something like "-x" becomes the
            // command word and is refused below as an unknown command.
            return Usage("unknown option '" + arg + "'");
        } else {
            command.push_back(arg);
        }
        // Catches a value given to a switch. For "--force=yes" no branch called value(), and arg
        // was already cut at the equals sign, so the message names --force alone.
        if (inlineValue && !valueTaken) return Usage(arg + " takes no value");
    }
    if (!dataDir) return Usage("--data-dir is required");
    if (command.empty()) return Usage("no command given (list, set or delete)");

    // The command's word count and type are settled before any folder is touched. Whether VALUE
    // fits its type is found out only later, in Store.
    const std::string& verb = command[0];
    if (verb == "list") {
        if (command.size() != 1) return Usage("list takes no arguments");
    } else if (verb == "set") {
        if (command.size() != 4) return Usage("set needs KEY TYPE VALUE");
        const std::string& type = command[2];
        if (type != "string" && type != "int" && type != "float" && type != "bool" && type != "long")
            return Usage("unknown type '" + type + "' (string, int, float, bool or long)");
    } else if (verb == "delete") {
        if (command.size() != 2) return Usage("delete needs KEY");
    } else {
        return Usage("unknown command '" + verb + "' (list, set or delete)");
    }

    std::error_code ec;
    // The overloads with an error code do not throw; a folder that cannot be examined counts as
    // one that does not exist.
    if (!fs::exists(*dataDir, ec)) return Usage("the data folder '" + *dataDir + "' does not exist");
    if (!fs::is_directory(*dataDir, ec)) return Usage("'" + *dataDir + "' is not a folder");

    // Warnings (an unreadable file kept aside, a failed write) go to stderr; listings to stdout.
    Engine::Log::AddSink(std::make_shared<Engine::ConsoleSink>(Engine::LogLevel::Warning));
    // The content holds the cipher's password and the settings asset: without it the key is wrong.
    if (contentDir.empty()) contentDir = ContentFolder::Find(argv[0]);
    if (const std::string problem = ContentFolder::Problem(contentDir, argv[0]); !problem.empty())
        return Usage(problem);
    Engine::Resources::SetContentRoot(contentDir);
    Engine::Application::LoadSettings();
    // Normalising can leave a slash at the end: "saves/slot/.." becomes "saves/", which is trimmed
    // to "saves". The size test keeps the root folder "/" from becoming empty. The store's path
    // and the lock below both use this spelling.
    std::string folder = fs::path(*dataDir).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    Engine::Application::SetPersistentDataPath(folder);
    Engine::Application::SetDebugBuild(development);
    // Folder, build kind and device identifier are all in place before the first call on
    // SaveVault, since they decide which file is meant and how it is deciphered.
    if (deviceId) Engine::Application::SetDeviceUniqueIdentifier(*deviceId);

    using Orsel::SaveVault;
    if (verb == "list") {
        for (const auto& record : SaveVault::Records())
            std::cout << Shown(record.key) << '\t' << ShortType(record.typeName) << '\t'
                      << Shown(record.valueText) << '\n';
        // An unreadable file is told apart from an empty save only by stderr and the exit status,
        // so a script that reads the listing has to check the status as well.
        if (const auto unreadable = SaveVault::Unreadable()) {
            std::cerr << "savevault: " << UnreadableText(*unreadable) << '\n';
            return ExitUnreadable;
        }
        return ExitOk;
    }

    // A running game writes its whole table when it pauses or quits, which would undo this change;
    // it may go on while the tool only lists.
    Engine::DataFolderLock lock;
    std::string lockError;
    // The lock is a local of Run, so it stays in scope past the Flush at the end and covers the
    // whole change.
    if (!lock.Acquire(folder, lockError)) {
        std::cerr << "savevault: " << lockError << "; nothing was written. Close the game first.\n";
        return ExitInUse;
    }

    // A missing settings asset does not stop the run: it is reported and the enciphered form is
    // chosen. After this block encrypted has a value on every path, which the dereferences below
    // rely on.
    if (!encrypted) {
        const auto* settings = Engine::Resources::Load<Orsel::OrselSettings>("KRTSettings");
        if (!settings) {
            std::cerr << "savevault: the settings asset KRTSettings was not found under "
                      << Engine::Resources::ContentRoot() << "; writing the enciphered file\n";
            encrypted = true;
        } else {
            encrypted = settings->encryptedSaveVault;
        }
    }
    SaveVault::EnableEncryption(*encrypted);

    // Writing now would replace a profile that only another identifier can read with a table that
    // holds just this one change.
    if (const auto unreadable = SaveVault::Unreadable()) {
        // Replacing an unreadable file takes two things: --force and a copy that was really kept.
        // Without the copy even --force writes nothing, and the status is 1 instead of 4.
        if (!force) {
            std::cerr << "savevault: " << UnreadableText(*unreadable)
                      << "; nothing was written (--force replaces it)\n";
            return ExitUnreadable;
        }
        if (unreadable->keptAs.empty()) {
            std::cerr << "savevault: " << unreadable->path
                      << " cannot be read and no copy of it could be kept; nothing was written\n";
            return ExitWriteFailed;
        }
    }

    if (verb == "set") {
        // The type was checked with the arguments, so a false here means the text does not parse
        // as that type. Returning now skips the Flush, so the file is left as it was.
        if (!Store(command[1], command[2], command[3]))
            return Usage("'" + command[3] + "' is not a valid " + command[2] + " value");
    } else {
        // Whether KEY was present is not looked at: the write below follows either way, and a
        // missing key is not reported.
        SaveVault::DeleteKey(command[1]);
    }
    // The single write for both set and delete. The name in the failure message follows the form
    // chosen above, enciphered or plain.
    if (!SaveVault::Flush()) {
        std::cerr << "savevault: writing "
                  << (*encrypted ? SaveVault::secureFileName() : SaveVault::fileName()) << " failed\n";
        return ExitWriteFailed;
    }
    return ExitOk;
}

} // namespace

int main(int argc, char** argv) {
    // An exception derived from std::exception that escapes Run ends in a message and status 1
    // instead of terminating the process.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "savevault: " << e.what() << '\n';
        return ExitWriteFailed;
    }
}
