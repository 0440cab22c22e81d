// The localisation table's reader on arbitrary text: it never fails on what nlohmann-json reads
// as a well-formed table, never succeeds on what it cannot parse, and every key it serves holds
// the first translation listed for the language, or the base value.
#include "framework/services/LocalizationData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Orsel::LocalizationData table;
    std::string error;
    const bool read = Orsel::LocalizationData::Parse(text, table, error);
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() && read) std::abort();
    if (!read) {
        if (error.empty() || !table.items.empty()) std::abort();
        return 0;
    }
    const Orsel::LocalizationData copy = table;
    Orsel::LocalizedTextTable served;
    std::string duplicate;
    const bool complete = Orsel::FillLocalizedTable(table, "Spanish", served, duplicate);
    if (served.size() > copy.items.size()) std::abort();
    if (complete && duplicate.size()) std::abort();
    if (!complete && !served.count(duplicate)) std::abort();
    for (const Orsel::LocalizationItem& item : copy.items) {
        const auto it = served.find(item.key);
        if (it == served.end()) continue;
        std::string expected = item.base_value;
        for (const Orsel::LanguageItem& translation : item.localized_values)
            if (translation.language == "Spanish") {
                expected = translation.value;
                break;
            }
        // Only the first item with a key is served; a later one ended the walk.
        if (&item == &*std::find_if(copy.items.begin(), copy.items.end(),
                                    [&](const Orsel::LocalizationItem& i) { return i.key == item.key; }) &&
            it->second != expected)
            std::abort();
    }
    return 0;
}
