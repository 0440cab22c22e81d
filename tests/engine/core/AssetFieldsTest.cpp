/*
 * Checks how JSON values become typed fields: what converts, what is refused, and that a refusal
 * leaves the field as it was. Tests of single values go through Convert, which wraps
 * ReadJsonValue. Those of named keys use AssetFields on a parsed object and also compare the
 * captured warnings, and the last test covers the short previews of values.
 */
#include "engine/core/AssetFields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Engine::ReadJsonValue;

namespace {

// Whether the value converts, and to what, without touching the field otherwise.
template <class T> std::pair<bool, T> Convert(const char* text, T initial) {
    // The field starts from a known value, so a conversion that writes first and refuses
    // afterwards is caught.
    T field = initial;
    const bool ok = ReadJsonValue(nlohmann::json::parse(text), field);
    if (!ok) {
        EXPECT_EQ(field, initial) << text << " changed the field although it was refused";
    }
    return {ok, field};
}

TEST(AssetFields, IntegersTakeOnlyWholeNumbersTheyHoldExactly) {
    // Whole numbers written as floats pass, and values out of range are refused, not wrapped:
    // 4294967296 is 2^32 and would be cut to 0. For 1e308 the range has to be checked before a
    // cast, since converting a double that does not fit is undefined.
    const std::vector<std::pair<const char*, std::optional<std::int32_t>>> cases = {
        {"5", 5},
        {"-5", -5},
        {"5.0", 5},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"4294967296", std::nullopt},
        {"18446744073709551615", std::nullopt},
        {"1e308", std::nullopt},
        {"-1e308", std::nullopt},
        {"2147483648.0", std::nullopt},
        {"5.5", std::nullopt},
        {"true", std::nullopt},
        {"\"5\"", std::nullopt},
        {"[5]", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // No row expects 7, so a conversion that reports success without storing anything fails
        // below.
        const auto [ok, value] = Convert<std::int32_t>(text, 7);
        EXPECT_EQ(ok, expected.has_value()) << text;
        if (expected) {
            EXPECT_EQ(value, *expected) << text;
        }
    }
    // Converted blindly, -1 would become 4294967295.
    EXPECT_FALSE((Convert<std::uint32_t>("-1", 7u).first));
    // -2^63 is the lowest 64-bit value and just fits; 2^63 is one too many.
    EXPECT_TRUE((Convert<std::int64_t>("-9223372036854775808", 0).first));
    EXPECT_FALSE((Convert<std::int64_t>("9223372036854775808", 0).first));
    // As a double, the largest int64 rounds up to this same 2^63, so a plain "not greater than the
    // maximum" test in doubles would let it through.
    EXPECT_FALSE((Convert<std::int64_t>("9223372036854775808.0", 0).first));
}

TEST(AssetFields, FloatsBooleansAndStringsTakeOnlyTheirOwnKind) {
    EXPECT_EQ((Convert<float>("2.5", 1.0f)), std::make_pair(true, 2.5f));
    EXPECT_EQ((Convert<float>("3", 1.0f)), std::make_pair(true, 3.0f));
    // The largest float is about 3.4e38; the same text fits the double below.
    EXPECT_FALSE((Convert<float>("1e308", 1.0f).first));
    EXPECT_FALSE((Convert<float>("true", 1.0f).first));
    EXPECT_TRUE((Convert<double>("1e308", 1.0).first));
    EXPECT_EQ((Convert<bool>("true", false)), std::make_pair(true, true));
    EXPECT_FALSE((Convert<bool>("1", false).first));
    EXPECT_FALSE((Convert<std::string>("5", std::string("x")).first));
}

TEST(AssetFields, AListTakesAllItsItemsOrNone) {
    EXPECT_EQ((Convert<std::vector<int>>("[3, 7, 28]", {1})),
              std::make_pair(true, std::vector<int>{3, 7, 28}));
    // 1e10 is whole but too large for an int. The 3 before it must not reach the field, which
    // Convert checks against {1}.
    EXPECT_FALSE((Convert<std::vector<int>>("[3, 1e10]", {1}).first));
    EXPECT_FALSE((Convert<std::vector<int>>("3", {1}).first));
}

TEST(AssetFields, AnUnusableFieldWarnsAndKeepsItsDefault) {
    Engine::ScopedLogCapture log;
    // Of the four keys read, only count warns: 2147483648 is one above the largest int. A null and
    // an absent key both keep the default silently.
    const auto json = nlohmann::json::parse(R"({"count": 2147483648, "ratio": 0.5, "gone": null})");
    const Engine::AssetFields fields(json, "Thing T");
    int count = 3, gone = 4, missing = 5;
    float ratio = 1;
    fields.Read("count", count);
    fields.Read("ratio", ratio);
    fields.Read("gone", gone);
    fields.Read("missing", missing);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ratio, 0.5f);
    EXPECT_EQ(gone, 4);
    EXPECT_EQ(missing, 5);
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning),
              std::vector<std::string>{"Thing T: field 'count' has an unusable value; the default is kept"});
}

TEST(AssetFields, ACountBelowZeroWarnsAndKeepsItsDefault) {
    Engine::ScopedLogCapture log;
    const auto json = nlohmann::json::parse(R"({"zero": 0, "some": 7, "below": -1, "text": "x"})");
    const Engine::AssetFields fields(json, "Thing T");
    int zero = 3, some = 3, below = 3, text = 3, missing = 3;
    // Only the first entry names std::pair; the list's element type is deduced from it, and the
    // other braces follow.
    for (auto [key, field] : {std::pair{"zero", &zero},
                              {"some", &some},
                              {"below", &below},
                              {"text", &text},
                              {"missing", &missing}})
        fields.ReadCount(key, *field);
    // 0 is a valid count and replaces the 3. The -1 and the text are refused with a warning, and
    // the absent key keeps its 3 without one.
    EXPECT_EQ(std::vector<int>({zero, some, below, text, missing}), std::vector<int>({0, 7, 3, 3, 3}));
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning),
              (std::vector<std::string>{"Thing T: field 'below' has an unusable value; the default is kept",
                                        "Thing T: field 'text' has an unusable value; the default is kept"}));
}

TEST(AssetFields, APreviewIsShortWhateverTheValue) {
    nlohmann::json deep = 1;
    // 200000 nested lists could exhaust the stack of a preview that recursed into them. Moving the
    // value keeps each step cheap, where a copy would duplicate the whole nest so far.
    for (int i = 0; i < 200000; ++i)
        deep = nlohmann::json::array({std::move(deep)});
    EXPECT_EQ(Engine::JsonPreview(deep), "a list of 1 items");
    EXPECT_EQ(Engine::JsonPreview(nlohmann::json::object({{"a", 1}, {"b", 2}})), "an object of 2 fields");
    EXPECT_EQ(Engine::JsonPreview(std::string(1000, 'x')), "\"" + std::string(60, 'x') + "...\"");
    EXPECT_EQ(Engine::JsonPreview(2.5), "2.5");
    // A lone 0xE9 is not valid UTF-8, and the JSON library's default dump throws on it. The
    // preview shows U+FFFD instead, whose three bytes are EF BF BD.
    EXPECT_EQ(Engine::JsonPreview(std::string("caf\xe9")), "\"caf\xef\xbf\xbd\"");
}

} // namespace
