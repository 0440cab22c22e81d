#include "framework/services/LocalizationData.h"

#include <nlohmann/json.hpp>

namespace Orsel {
namespace {

using nlohmann::json;

// The member as a string: empty when missing or null, a mapping failure for another type.
std::string TakeString(json& object, const char* member) {
    const auto it = object.find(member);
    if (it == object.end() || it->is_null()) return {};
    if (!it->is_string()) throw std::invalid_argument(std::string("\"") + member + "\" is not a string");
    return std::move(it->get_ref<std::string&>());
}

json* FindArray(json& object, const char* member) {
    const auto it = object.find(member);
    if (it == object.end() || it->is_null()) return nullptr;
    if (!it->is_array()) throw std::invalid_argument(std::string("\"") + member + "\" is not an array");
    return &*it;
}

json& AsObject(json& value, const char* what) {
    if (!value.is_object()) throw std::invalid_argument(std::string(what) + " is not an object");
    return value;
}

} // namespace

bool LocalizationData::Parse(std::string_view text, LocalizationData& data, std::string& error) {
    data = {};
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "the text is not JSON";
        return false;
    }
    try {
        AsObject(root, "the table");
        data.base_language = TakeString(root, "base_language");
        if (json* items = FindArray(root, "items")) {
            data.items.reserve(items->size());
            for (json& entry : *items) {
                AsObject(entry, "an item");
                LocalizationItem item;
                item.key = TakeString(entry, "key");
                item.base_value = TakeString(entry, "base_value");
                if (json* values = FindArray(entry, "localized_values")) {
                    item.localized_values.reserve(values->size());
                    for (json& value : *values) {
                        AsObject(value, "a translation");
                        item.localized_values.push_back(
                            {TakeString(value, "language"), TakeString(value, "value")});
                    }
                }
                data.items.push_back(std::move(item));
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        data = {};
        return false;
    }
    return true;
}

bool FillLocalizedTable(LocalizationData& data, const std::string& language, LocalizedTextTable& table,
                        std::string& duplicateKey) {
    table.reserve(table.size() + data.items.size());
    for (LocalizationItem& item : data.items) {
        std::string* chosen = &item.base_value;
        for (LanguageItem& translation : item.localized_values) {
            if (translation.language == language) {
                chosen = &translation.value;
                break;
            }
        }
        // try_emplace leaves the key unmoved when it is already there, so the duplicate can be named.
        if (!table.try_emplace(std::move(item.key), std::move(*chosen)).second) {
            duplicateKey = item.key;
            return false;
        }
    }
    return true;
}

} // namespace Orsel
