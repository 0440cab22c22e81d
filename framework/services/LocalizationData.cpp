#include "framework/services/LocalizationData.h"

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace Orsel {
namespace {

using nlohmann::json;

// Reads the table straight from the parser's events into the records, without building a
// document first: loading a table costs little more than parsing it. The rules are those of a
// document read: a missing or null member is empty, a member of another type fails the mapping,
// other members are skipped whole, and of two members with one name the later counts, also when
// the earlier one was of a wrong type (so a member's type is judged when its object ends).
// A translation is read into the reader's own buffers and kept when its object ends, and then only
// when it is in the language asked for, if one is.
class TableReader : public nlohmann::json_sax<json> {
public:
    TableReader(LocalizationData& data, const std::string* onlyLanguage) : data_(data), only_(onlyLanguage) {}
    const std::string& error() const { return error_; }

    bool null() override { return Value(Kind::Null, {}); }
    bool boolean(bool) override { return Value(Kind::Other, {}); }
    bool number_integer(number_integer_t) override { return Value(Kind::Other, {}); }
    bool number_unsigned(number_unsigned_t) override { return Value(Kind::Other, {}); }
    bool number_float(number_float_t, const string_t&) override { return Value(Kind::Other, {}); }
    bool string(string_t& text) override { return Value(Kind::String, &text); }
    bool binary(binary_t&) override { return Value(Kind::Other, {}); }

    bool start_object(std::size_t) override {
        if (skipping_) return ++skipping_, true;
        switch (Top()) {
        case Where::Top:
            return Enter(Where::Table);
        case Where::Items:
            data_.items.emplace_back();
            return Enter(Where::Item);
        case Where::Values:
            translation_.language.clear();
            translation_.value.clear();
            return Enter(Where::Value);
        default:
            return Member(Kind::Object);
        }
    }
    bool end_object() override { return Leave(); }
    bool start_array(std::size_t) override {
        if (skipping_) return ++skipping_, true;
        // Where an object is wanted, an array is refused like any scalar.
        return Value(Kind::Array, nullptr);
    }
    bool end_array() override { return Leave(); }
    bool key(string_t& name) override {
        if (!skipping_) key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return Fail("the text is not JSON");
    }

private:
    enum class Where { Top, Table, Items, Item, Values, Value };
    enum class Kind { Null, String, Object, Array, Other };
    // An object or array being read, with the members of a wrong type met so far in it (name and
    // problem); a later member of the same name takes the earlier one's place.
    struct Frame {
        Where where;
        std::vector<std::pair<std::string, std::string>> wrong;
    };

    Where Top() const { return stack_.empty() ? Where::Top : stack_.back().where; }
    bool Enter(Where where) {
        stack_.push_back({where, {}});
        return true;
    }
    bool Leave() {
        if (skipping_) {
            --skipping_;
            return true;
        }
        if (stack_.empty()) return true;
        if (!stack_.back().wrong.empty()) return Fail(stack_.back().wrong.front().second);
        if (stack_.back().where == Where::Value && (!only_ || translation_.language == *only_))
            data_.items.back().localized_values.push_back(translation_);
        stack_.pop_back();
        return true;
    }
    // Notes the member `key_` of the object on top as read well or as of a wrong type.
    bool Judge(std::string problem) {
        auto& wrong = stack_.back().wrong;
        std::erase_if(wrong, [&](const auto& member) { return member.first == key_; });
        if (!problem.empty()) wrong.emplace_back(key_, std::move(problem));
        return true;
    }
    bool Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return false;
    }

    // A scalar: a member of an object, or an element of one of the two arrays.
    bool Value(Kind kind, string_t* text) {
        if (skipping_) return true;
        switch (Top()) {
        case Where::Top:
            return Fail("the table is not an object");
        case Where::Items:
            return Fail("an item is not an object");
        case Where::Values:
            return Fail("a translation is not an object");
        default:
            return Member(kind, text);
        }
    }

    // The member `key_` of the object on top, of the given kind.
    bool Member(Kind kind, string_t* text = nullptr) {
        std::string* field = nullptr;
        bool isList = false;
        switch (Top()) {
        case Where::Table:
            if (key_ == "base_language") field = &data_.base_language;
            isList = key_ == "items";
            break;
        case Where::Item: {
            LocalizationItem& item = data_.items.back();
            if (key_ == "key") field = &item.key;
            if (key_ == "base_value") field = &item.base_value;
            isList = key_ == "localized_values";
            break;
        }
        case Where::Value:
            if (key_ == "language") field = &translation_.language;
            if (key_ == "value") field = &translation_.value;
            break;
        default:
            break;
        }
        if (field) {
            // Copied rather than moved: the parser then keeps its buffer's room for the next
            // string instead of growing a new one character by character.
            if (kind == Kind::String)
                field->assign(*text);
            else
                field->clear();
            if (kind == Kind::Object || kind == Kind::Array) skipping_ = 1;
            return Judge(kind == Kind::String || kind == Kind::Null ? ""
                                                                    : "\"" + key_ + "\" is not a string");
        }
        if (isList) {
            const bool items = Top() == Where::Table;
            // A later member of the same name replaces the earlier one, as in a document.
            if (items)
                data_.items.clear();
            else
                data_.items.back().localized_values.clear();
            Judge(kind == Kind::Array || kind == Kind::Null ? "" : "\"" + key_ + "\" is not an array");
            if (kind == Kind::Array) return Enter(items ? Where::Items : Where::Values);
            if (kind == Kind::Object) skipping_ = 1;
            return true;
        }
        if (kind == Kind::Object || kind == Kind::Array) skipping_ = 1;
        return true;
    }

    LocalizationData& data_;
    const std::string* only_;
    LanguageItem translation_; // the one being read
    std::vector<Frame> stack_;
    std::string key_;
    std::size_t skipping_ = 0; // depth inside a member that is not read
    std::string error_;
};

} // namespace

bool LocalizationData::Parse(std::string_view text, LocalizationData& data, std::string& error,
                             const std::string* onlyLanguage) {
    data = {};
    TableReader reader(data, onlyLanguage);
    if (!json::sax_parse(text, &reader)) {
        error = reader.error().empty() ? "the text is not JSON" : reader.error();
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
