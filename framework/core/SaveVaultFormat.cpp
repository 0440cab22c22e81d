#include "framework/core/SaveVaultFormat.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace Orsel {
namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

template <class Int> bool ParseInteger(std::string_view text, Int& out) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return false;
    Int value{};
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

void AppendEscaped(std::string& out, std::string_view text) {
    // One pass gives the same result as the three successive replacements (backslashes first,
    // then ";" and ":"), because each character is escaped on its own.
    for (char c : text) {
        if (c == '\\' || c == ';' || c == ':') out += '\\';
        out += c;
    }
}

} // namespace

std::string SaveVaultFormat::Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    AppendEscaped(out, text);
    return out;
}

std::string SaveVaultFormat::Unescape(std::string_view text) {
    // The file format defines de-escaping as three successive replacements, and damaged files
    // (odd runs of backslashes) must read the same way, so the passes are kept separate.
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    auto replace = [](std::string_view in, char second, bool pair) {
        std::string out;
        out.reserve(in.size());
        for (std::size_t i = 0; i < in.size(); ++i) {
            if (in[i] == '\\' && i + 1 < in.size() && in[i + 1] == (pair ? '\\' : second)) {
                out += in[i + 1];
                ++i;
            } else {
                out += in[i];
            }
        }
        return out;
    };
    std::string step = replace(text, ';', false);
    step = replace(step, ':', false);
    return replace(step, '\\', true);
}

std::string SaveVaultFormat::TypeName(const SaveVaultValue& value) {
    switch (value.index()) {
    case 0:
        return StringTypeName;
    case 1:
        return IntTypeName;
    case 2:
        return FloatTypeName;
    case 3:
        return BoolTypeName;
    case 4:
        return LongTypeName;
    default:
        return std::get<SaveVaultUnreadable>(value).typeName;
    }
}

std::string SaveVaultFormat::FormatFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // to_chars never looks at the locale; "general" with precision 7 is printf's %.7g, which
    // matches the usual "G7" form once the exponent letter is upper case (1E+10, 1E-05).
    char buffer[32];
    const auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    if (ec != std::errc()) return "0";
    std::string out(buffer, ptr);
    for (char& c : out)
        if (c == 'e') c = 'E';
    return out;
}

std::string SaveVaultFormat::ValueText(const SaveVaultValue& value) {
    switch (value.index()) {
    case 0:
        return std::get<std::string>(value);
    case 1:
        return std::to_string(std::get<int32_t>(value));
    case 2:
        return FormatFloat(std::get<float>(value));
    case 3:
        return std::get<bool>(value) ? "True" : "False";
    case 4:
        return std::to_string(std::get<int64_t>(value));
    default:
        return std::get<SaveVaultUnreadable>(value).text;
    }
}

bool SaveVaultFormat::ParseInt(std::string_view text, int32_t& out) { return ParseInteger(text, out); }
bool SaveVaultFormat::ParseLong(std::string_view text, int64_t& out) { return ParseInteger(text, out); }

bool SaveVaultFormat::ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body == "Infinity" || body == "\xE2\x88\x9E") { // the infinity sign some locales write
        out = negative ? -INFINITY : INFINITY;
        return true;
    }
    if (body.empty() || body.size() > 64 || body.front() == '-' || body.front() == '+') return false;
    // Devices whose locale uses a decimal comma wrote "0,5"; read both forms.
    char buffer[65];
    std::memcpy(buffer, body.data(), body.size());
    int separators = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (buffer[i] == ',') buffer[i] = '.';
        if (buffer[i] == '.') ++separators;
    }
    if (separators > 1) return false;
    float value = 0;
    const auto [ptr, ec] = std::from_chars(buffer, buffer + body.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != buffer + body.size()) return false;
    out = negative ? -value : value;
    return true;
}

bool SaveVaultFormat::ParseBool(std::string_view text, bool& out) {
    text = Trim(text);
    if (EqualsIgnoreCase(text, "True")) {
        out = true;
        return true;
    }
    if (EqualsIgnoreCase(text, "False")) {
        out = false;
        return true;
    }
    return false;
}

SaveVaultValue SaveVaultFormat::ParseValue(std::string_view text, std::string_view typeName) {
    if (typeName == StringTypeName) return std::string(text);
    if (typeName == IntTypeName) {
        int32_t v;
        if (ParseInt(text, v)) return v;
    } else if (typeName == FloatTypeName) {
        float v;
        if (ParseFloat(text, v)) return v;
    } else if (typeName == BoolTypeName) {
        bool v;
        if (ParseBool(text, v)) return v;
    } else if (typeName == LongTypeName) {
        int64_t v;
        if (ParseLong(text, v)) return v;
    }
    return SaveVaultUnreadable{std::string(text), std::string(typeName)};
}

namespace {
bool IsKnownType(std::string_view typeName) {
    return typeName == SaveVaultFormat::StringTypeName || typeName == SaveVaultFormat::IntTypeName ||
           typeName == SaveVaultFormat::FloatTypeName || typeName == SaveVaultFormat::BoolTypeName ||
           typeName == SaveVaultFormat::LongTypeName;
}
} // namespace

namespace {

// Type names are written unescaped, so one holding a separator could not be written back in a form
// that reads the same, and neither could one that ends in a line end: the record may come last,
// and a line end at the end of the file is dropped when it is read. No real type name has either.
bool IsDamagedTypeName(std::string_view typeName) {
    return typeName.find_first_of(";:") != std::string_view::npos ||
           (!typeName.empty() && (typeName.back() == '\n' || typeName.back() == '\r'));
}

// Calls `record(parts, count)` for every non-empty record: its first three parts and how many
// parts it had.
template <class Record> void ForEachRecord(std::string_view input, Record record) {
    constexpr auto RecordSeparator = SaveVaultFormat::RecordSeparator;
    constexpr auto FieldSeparator = SaveVaultFormat::FieldSeparator;
    std::size_t start = 0;
    while (start <= input.size()) {
        auto end = input.find(RecordSeparator, start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view piece = input.substr(start, end - start);
        start = end + RecordSeparator.size();
        if (piece.empty()) continue;

        std::string_view parts[3];
        int count = 0;
        std::size_t from = 0;
        while (true) {
            const auto at = piece.find(FieldSeparator, from);
            const auto part =
                piece.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
            if (count < 3) parts[count] = part;
            ++count;
            if (at == std::string_view::npos) break;
            from = at + FieldSeparator.size();
        }
        record(parts, count);
    }
}

} // namespace

bool SaveVaultFormat::IsWellFormed(std::string_view input) {
    bool whole = true, any = false;
    ForEachRecord(input, [&](const std::string_view(&parts)[3], int count) {
        any = true;
        if (count < 3 || IsDamagedTypeName(parts[2])) whole = false;
    });
    return whole && any;
}

SaveVaultFormat::ParseReport SaveVaultFormat::Deserialize(std::string_view input, SaveVaultTable& table) {
    ParseReport report;
    ForEachRecord(input, [&](const std::string_view(&parts)[3], int count) {
        if (count < 3) {
            // The writer never produces this; there is no type to read the value by, so the
            // record is dropped (the loader keeps a copy of such a file aside).
            ++report.damagedRecords;
            Engine::Log::Warning(std::string(MissingPartsLogPrefix) + std::to_string(count) +
                                 ExtraPartsLogSuffix);
            return;
        }
        if (IsDamagedTypeName(parts[2])) {
            ++report.damagedRecords;
            Engine::Log::Warning(std::string(BadTypeNameLog) + std::string(parts[2]));
            return;
        }
        std::string key = Unescape(parts[0]);
        const std::string valueText = Unescape(parts[1]);
        const std::string_view typeName = parts[2];
        SaveVaultValue value = ParseValue(valueText, typeName);
        if (std::holds_alternative<SaveVaultUnreadable>(value)) {
            ++report.unreadableValues;
            if (!IsKnownType(typeName))
                Engine::Log::Error(std::string(UnsupportedTypeLog) + std::string(typeName));
            else
                Engine::Log::Warning(std::string(UnparsableLogPrefix) + std::string(typeName) + ": " + key);
        }
        auto [it, inserted] = table.try_emplace(std::move(key), std::move(value));
        if (!inserted) {
            ++report.duplicateKeys;
            Engine::Log::Warning(std::string(DuplicateKeyLog) + it->first);
            it->second = std::move(value);
        }
        if (count > 3)
            Engine::Log::Warning(std::string(ExtraPartsLogPrefix) + std::to_string(count) +
                                 ExtraPartsLogSuffix);
    });
    return report;
}

std::string SaveVaultFormat::Serialize(const SaveVaultTable& table) {
    std::string out;
    out.reserve(table.size() * 40);
    bool first = true;
    for (const auto& [key, value] : table) {
        if (!first) out += RecordSeparator;
        first = false;
        AppendEscaped(out, key);
        out += FieldSeparator;
        // A string is escaped in place; other values are short texts made first.
        if (const auto* text = std::get_if<std::string>(&value))
            AppendEscaped(out, *text);
        else
            AppendEscaped(out, ValueText(value));
        out += FieldSeparator;
        out += TypeName(value);
    }
    return out;
}

} // namespace Orsel
