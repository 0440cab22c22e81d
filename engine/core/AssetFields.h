#pragma once
// Reading the fields of data assets (and other JSON that comes from outside) without trusting it:
// a value is taken only when the field's type holds it exactly, and what a warning shows of a bad
// value is bounded, however large or deeply nested the value is.
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Engine {

namespace AssetFieldsDetail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
} // namespace AssetFieldsDetail

// Converts `value` into `out` when T holds it exactly: a boolean only from true or false, an integer
// only from a whole number within its range (5 and 5.0, not 5.5, 1e308 or true), a float only from
// a finite number within its range, a string only from a string, a list only when every item
// converts. False, with `out` unchanged, otherwise.
template <class T> bool ReadJsonValue(const nlohmann::json& value, T& out) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) return false;
        out = value.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (!std::in_range<T>(u)) return false;
            out = static_cast<T>(u);
            return true;
        }
        if (value.is_number_integer()) {
            const auto i = value.get<std::int64_t>();
            if (!std::in_range<T>(i)) return false;
            out = static_cast<T>(i);
            return true;
        }
        if (value.is_number_float()) {
            const double d = value.get<double>();
            // Both bounds are powers of two, so they are exact in a double.
            const double below = std::is_signed_v<T> ? -std::ldexp(1.0, std::numeric_limits<T>::digits) : 0.0;
            const double above = std::ldexp(1.0, std::numeric_limits<T>::digits);
            if (!std::isfinite(d) || std::trunc(d) != d || d < below || d >= above) return false;
            out = static_cast<T>(d);
            return true;
        }
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) return false;
        const double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            return false;
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) return false;
        out = value.get_ref<const std::string&>();
        return true;
    } else if constexpr (AssetFieldsDetail::IsVector<T>::value) {
        if (!value.is_array()) return false;
        T items;
        items.reserve(value.size());
        for (const auto& item : value) {
            typename T::value_type converted{};
            if (!ReadJsonValue(item, converted)) return false;
            items.push_back(std::move(converted));
        }
        out = std::move(items);
        return true;
    } else {
        try {
            out = value.get<T>();
            return true;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }
}

// Reads an optional field, keeping the default when it is absent or null. Throws a JSON type
// error, with the field unchanged, when the value is there but not one of the field's type, so that
// an asset read this way is refused whole (AssetFields below keeps the default instead).
template <class T> void ReadField(const nlohmann::json& json, const char* key, T& field) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    if (!ReadJsonValue(*it, field))
        throw nlohmann::json::type_error::create(
            302, std::string("field '") + key + "' has an unusable value", nullptr);
}

// A short text for a value in a log line: scalars as written (long strings cut), lists and objects
// by their size only, so that printing never walks a nested value.
std::string JsonPreview(const nlohmann::json& value);

// Reads the fields of one data asset, tolerating bad data: an absent field keeps its default, and
// so does a field whose value the field's type cannot hold, with a warning that names the asset
// and the field.
class AssetFields {
public:
    // `owner` names the asset in warnings, for example "Weapon Data/Weapons/Pistol".
    AssetFields(const nlohmann::json& json, std::string owner) : json_(json), owner_(std::move(owner)) {}

    template <class T> void Read(const char* key, T& field) const {
        const auto it = json_.find(key);
        if (it != json_.end() && !it->is_null() && !ReadJsonValue(*it, field)) Unusable(key);
    }
    // A count, price or delay, where a value below zero has no meaning: such a value keeps the
    // default, with the same warning as a value of the wrong type.
    void ReadCount(const char* key, int& field) const {
        int value = field;
        Read(key, value);
        if (value >= 0)
            field = value;
        else
            Unusable(key);
    }
    const nlohmann::json& Json() const { return json_; }
    void Unusable(const char* key) const {
        Log::Warning(owner_ + ": field '" + key + "' has an unusable value; the default is kept");
    }

private:
    const nlohmann::json& json_;
    std::string owner_;
};

} // namespace Engine
