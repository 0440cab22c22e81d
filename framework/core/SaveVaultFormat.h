#pragma once
// The text form of the save file: records "key : value : type" joined by " ; ", with ";", ":" and
// "\" escaped in keys and values. Pure functions over a table, so the store, the save-file tool and
// the fuzz targets share one parser.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace Orsel {

// A record whose value could not be taken at face value (a type name this build does not know, or
// a value text that does not parse under its type). The text is kept as it was read so that the
// next Flush writes the record back unchanged instead of losing it.
struct SaveVaultUnreadable {
    std::string text;
    std::string typeName;
    bool operator==(const SaveVaultUnreadable&) const = default;
};

using SaveVaultValue = std::variant<std::string, int32_t, float, bool, int64_t, SaveVaultUnreadable>;
using SaveVaultTable = std::unordered_map<std::string, SaveVaultValue>;

class SaveVaultFormat {
public:
    static constexpr const char* PARAMETERS_SEPERATOR = ";";
    static constexpr const char* KEY_VALUE_SEPERATOR = ":";
    static constexpr const char* seperators[2] = {";", ":"};
    static constexpr std::string_view RecordSeparator = " ; ";
    static constexpr std::string_view FieldSeparator = " : ";

    static constexpr const char* StringTypeName = "System.String";
    static constexpr const char* IntTypeName = "System.Int32";
    static constexpr const char* FloatTypeName = "System.Single";
    static constexpr const char* BoolTypeName = "System.Boolean";
    static constexpr const char* LongTypeName = "System.Int64";

    static constexpr const char* UnsupportedTypeLog = "Unsupported type: ";
    static constexpr const char* ExtraPartsLogPrefix = "SaveVault::Deserialize() parameterContent has ";
    static constexpr const char* ExtraPartsLogSuffix = " elements";
    static constexpr const char* MissingPartsLogPrefix =
        "SaveVault::Deserialize() skipping a damaged record with ";
    static constexpr const char* BadTypeNameLog =
        "SaveVault::Deserialize() skipping a record with a damaged type name: ";
    static constexpr const char* UnparsableLogPrefix = "SaveVault::Deserialize() value does not parse as ";
    static constexpr const char* DuplicateKeyLog =
        "SaveVault::Deserialize() duplicate key, the later record wins: ";

    static std::string Escape(std::string_view text);
    static std::string Unescape(std::string_view text);

    // The type name written for a value ("System.Int32", ...; an unreadable value keeps its own).
    static std::string TypeName(const SaveVaultValue& value);
    // The value text as written to the file; floats always with a point ("0.5", "1E+10").
    static std::string ValueText(const SaveVaultValue& value);
    // Floats in the general format with at most 7 significant digits, independent of the locale.
    static std::string FormatFloat(float value);

    // Strict, locale-independent conversions; false when the text is not a value of the type.
    static bool ParseInt(std::string_view text, int32_t& out);
    static bool ParseLong(std::string_view text, int64_t& out);
    // Accepts a point or a comma as decimal separator, so a file written under either reads back.
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseBool(std::string_view text, bool& out);
    // A value from its text and type name; SaveVaultUnreadable when the type is unknown or the text
    // does not parse.
    static SaveVaultValue ParseValue(std::string_view text, std::string_view typeName);

    struct ParseReport {
        int damagedRecords = 0; // records with fewer than three parts or a damaged type name (skipped)
        int unreadableValues = 0;
        int duplicateKeys = 0;
    };
    // Reads records into `table` (later duplicates replace earlier ones), logging what it had to
    // repair. Never throws on bad input.
    static ParseReport Deserialize(std::string_view input, SaveVaultTable& table);
    // True when `input` holds records and every one has its three parts and a usable type name:
    // what any text written by Serialize looks like, and random bytes practically never do (each
    // record needs two " : " in it).
    static bool IsWellFormed(std::string_view input);
    static std::string Serialize(const SaveVaultTable& table);
};

} // namespace Orsel
