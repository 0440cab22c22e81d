#pragma once
// The records of a localisation table file, and the step that turns one into the lookup table of
// one language. The file is a JSON object:
//   { "base_language": "...", "items": [ { "key": "...", "base_value": "...",
//       "localized_values": [ { "language": "...", "value": "..." } ] } ] }
// Members other than these are ignored; a missing (or null) member counts as empty.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Orsel {

struct LanguageItem {
    std::string language;
    std::string value;
};

struct LocalizationItem {
    std::string key;
    std::string base_value;
    std::vector<LanguageItem> localized_values;
};

struct LocalizationData {
    std::string base_language;
    std::vector<LocalizationItem> items;

    // Maps JSON text onto the records. On text that is not JSON, or a member of the wrong type,
    // returns false and says why in `error`. With `onlyLanguage`, the translations in other
    // languages are checked but not kept: all that a table of one language needs.
    static bool Parse(std::string_view text, LocalizationData& data, std::string& error,
                      const std::string* onlyLanguage = nullptr);
};

using LocalizedTextTable = std::unordered_map<std::string, std::string>;

// Adds every item to `table` with its text in `language`: the value of the first translation
// listed for that language, else the base value. Items are taken in file order and their texts
// moved out of `data`. A key listed twice stops the walk with false and the key in `duplicateKey`;
// the entries added before it stay in the table.
bool FillLocalizedTable(LocalizationData& data, const std::string& language, LocalizedTextTable& table,
                        std::string& duplicateKey);

} // namespace Orsel
