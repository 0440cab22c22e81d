// The localisation table's reader on arbitrary text: it reads exactly what a mapping of the parsed
// document reads (the same records, or a failure for the same texts), and every key it serves
// holds the first translation listed for the language, or the base value.
#include "framework/services/LocalizationData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using nlohmann::json;

// The mapping as a document read gives it: missing or null members are empty, another type fails.
bool StringMember(const json& object, const char* name, std::string& out) {
    const auto it = object.find(name);
    // Success here leaves `out` untouched, so it reads as empty only because the callers pass
    // fields of newly made records.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}
// A null result has two meanings: an absent or null member leaves `ok` alone, while a member of
// another type clears it. `ok` is never set back to true, so one flag can serve several lookups.
const json* ArrayMember(const json& object, const char* name, bool& ok) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return nullptr;
    ok = ok && it->is_array();
    return it->is_array() ? &*it : nullptr;
}
// Builds the expected records from the parsed document. On failure `data` may be left partly
// filled, so it counts only when the result is true.
bool FromDocument(const json& root, Orsel::LocalizationData& data) {
    if (!root.is_object() || !StringMember(root, "base_language", data.base_language)) return false;
    bool ok = true;
    if (const json* items = ArrayMember(root, "items", ok)) {
        for (const json& entry : *items) {
            if (!entry.is_object()) return false;
            Orsel::LocalizationItem item;
            if (!StringMember(entry, "key", item.key) || !StringMember(entry, "base_value", item.base_value))
                return false;
            if (const json* values = ArrayMember(entry, "localized_values", ok)) {
                for (const json& value : *values) {
                    Orsel::LanguageItem translation;
                    if (!value.is_object() || !StringMember(value, "language", translation.language) ||
                        !StringMember(value, "value", translation.value))
                        return false;
                    // Repeated languages are kept in document order, since Same compares
                    // translations by position.
                    item.localized_values.push_back(translation);
                }
            }
            // Catches a "localized_values" of the wrong type before the item is added; the return
            // at the end does the same for "items".
            if (!ok) return false;
            data.items.push_back(item);
        }
    }
    return ok;
}

// Order matters: records are compared index by index, after the size checks that keep the indexing
// of `b` in range.
bool Same(const Orsel::LocalizationData& a, const Orsel::LocalizationData& b) {
    if (a.base_language != b.base_language || a.items.size() != b.items.size()) return false;
    for (std::size_t i = 0; i < a.items.size(); ++i) {
        const auto &x = a.items[i], &y = b.items[i];
        if (x.key != y.key || x.base_value != y.base_value ||
            x.localized_values.size() != y.localized_values.size())
            return false;
        for (std::size_t j = 0; j < x.localized_values.size(); ++j)
            if (x.localized_values[j].language != y.localized_values[j].language ||
                x.localized_values[j].value != y.localized_values[j].value)
                return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Orsel::LocalizationData table;
    std::string error;
    const bool read = Orsel::LocalizationData::Parse(text, table, error);
    // With exceptions turned off, malformed text gives a discarded value, which counts as a failed
    // mapping, so the reader must refuse that text too.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    Orsel::LocalizationData expected;
    const bool mapped = !document.is_discarded() && FromDocument(document, expected);
    // Contents are compared only when both sides succeeded, so a half-filled `expected` has no
    // effect.
    if (read != mapped || (read && !Same(table, expected))) std::abort();
    if (!read) {
        // A refusal must give a message and leave no items behind.
        if (error.empty() || !table.items.empty()) std::abort();
        return 0;
    }
    // Read for one language: the same records, less the translations in the others.
    Orsel::LocalizationData spanish;
    const std::string language = "Spanish";
    // The language filter must not turn a text that was just accepted into a refused one.
    if (!Orsel::LocalizationData::Parse(text, spanish, error, &language)) std::abort();
    Orsel::LocalizationData onlySpanish = table;
    // Only translations are erased, never items: one with French and Spanish keeps the Spanish,
    // and one with French alone stays with an empty list.
    for (Orsel::LocalizationItem& item : onlySpanish.items)
        std::erase_if(item.localized_values, [&](const auto& t) { return t.language != language; });
    if (!Same(spanish, onlySpanish)) std::abort();
    // Taken before the fill, so the checks below compare with the records as parsed, whatever the
    // call does to `table`.
    const Orsel::LocalizationData copy = table;
    Orsel::LocalizedTextTable served;
    std::string duplicate;
    const bool complete = Orsel::FillLocalizedTable(table, "Spanish", served, duplicate);
    if (served.size() > copy.items.size()) std::abort();
    // A complete fill must name no duplicate, and a fill cut short must name a key that is already
    // served.
    if (complete && duplicate.size()) std::abort();
    if (!complete && !served.count(duplicate)) std::abort();
    for (const Orsel::LocalizationItem& item : copy.items) {
        const auto it = served.find(item.key);
        // Items after a repeated key may not have been reached, so a missing key is not a failure.
        if (it == served.end()) continue;
        std::string expected = item.base_value;
        for (const Orsel::LanguageItem& translation : item.localized_values)
            if (translation.language == "Spanish") {
                // The first match wins: Spanish values "a" then "b" give "a". An empty translation
                // also replaces the base value.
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
