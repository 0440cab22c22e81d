// The JSON text builder on value trees decoded from the input: a tree without absent values and
// with plain strings (printable ASCII without quote marks or backslashes, which the builder
// writes as given) gives text that nlohmann-json reads back as the same tree; with quote escapes,
// the same once each \" is read as a quote mark. Any other tree gives text or a refusal, never a
// crash.
#include "framework/core/Utilities.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

using Orsel::JsonData;

struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool plain = true; // every string plain, no absent value
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    std::string Text() {
        std::string s;
        for (uint8_t n = Byte() % 12; n > 0; --n) {
            const char c = static_cast<char>(Byte());
            if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') plain = false;
            s += c;
        }
        return s;
    }
    JsonData Value(int depth) {
        switch (Byte() % (depth > 8 ? 5 : 7)) {
        case 0:
            plain = false;
            return JsonData{};
        case 1:
            return JsonData(Byte() % 2 == 1);
        case 2:
            return JsonData(static_cast<long long>(Byte()) * 1000003LL - 90000000LL);
        case 3:
            return JsonData(static_cast<double>(Byte()) / 8.0);
        case 4:
            return JsonData(Text());
        case 5: {
            Orsel::JsonList list;
            for (uint8_t n = Byte() % 5; n > 0; --n)
                list.push_back(Value(depth + 1));
            return JsonData(std::move(list));
        }
        default: {
            Orsel::JsonDictionary dictionary;
            for (uint8_t n = Byte() % 5; n > 0; --n) {
                std::string key = Text();
                // Repeated keys are legal here but read back as one; keep the check exact.
                for (const auto& entry : dictionary)
                    if (entry.first == key) plain = false;
                dictionary.emplace_back(std::move(key), Value(depth + 1));
            }
            return JsonData(std::move(dictionary));
        }
        }
    }
};

bool Same(const JsonData& data, const nlohmann::json& json) {
    struct Visit {
        const nlohmann::json& json;
        bool operator()(std::monostate) const { return false; }
        bool operator()(bool b) const { return json.is_boolean() && json.get<bool>() == b; }
        bool operator()(long long i) const { return json.is_number_integer() && json.get<long long>() == i; }
        bool operator()(double d) const { return json.is_number() && json.get<double>() == d; }
        bool operator()(const std::string& s) const {
            return json.is_string() && json.get<std::string>() == s;
        }
        bool operator()(const Orsel::JsonList& list) const {
            if (!json.is_array() || json.size() != list.size()) return false;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (!Same(list[i], json[i])) return false;
            return true;
        }
        bool operator()(const Orsel::JsonDictionary& dictionary) const {
            if (!json.is_object() || json.size() != dictionary.size()) return false;
            for (const auto& [key, value] : dictionary)
                if (!json.contains(key) || !Same(value, json.at(key))) return false;
            return true;
        }
    };
    return std::visit(Visit{json}, data.value);
}

std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '"') ++i;
        out += text[i];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader reader{data, size};
    const JsonData tree = reader.Value(0);
    const auto text = Orsel::Utilities::ConvertToJsonString(tree);
    const auto escaped = Orsel::Utilities::ConvertToJsonString(tree, true);
    if (text.has_value() != escaped.has_value()) std::abort();
    if (!reader.plain) return 0;
    if (!text) std::abort();
    for (const std::string& candidate : {*text, Unescaped(*escaped)}) {
        const auto json = nlohmann::json::parse(candidate, nullptr, false);
        if (json.is_discarded() || !Same(tree, json)) std::abort();
    }
    return 0;
}
