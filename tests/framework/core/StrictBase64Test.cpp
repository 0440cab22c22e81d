/*
 * Checks a Base64 decoder that refuses input instead of repairing it. Whole texts go through a
 * helper that sizes the buffer and maps refusal to nullopt, while pieces without padding go
 * straight to the group decoder.
 */
#include "framework/core/StrictBase64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using Orsel::StrictBase64;

namespace {

std::optional<std::string> Decode(std::string_view text) {
    // Decode writes through a bare pointer, so the string must have its full size beforehand.
    std::string out(StrictBase64::DecodedLength(text), '\0');
    if (!StrictBase64::Decode(text, reinterpret_cast<uint8_t*>(out.data()))) return std::nullopt;
    return out;
}

TEST(StrictBase64, AcceptsWhatAnEncoderWritesAndNothingElse) {
    // One byte fills 8 of the 12 bits in two characters, so the last four must be zero: Q is
    // 010000 and passes in "QQ==", R is 010001 and fails in "QR==".
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"", ""},
        {"QUJD", "ABC"},
        {"QUI=", "AB"},
        {"QQ==", "A"},
        {"+/+/", "\xfb\xff\xbf"},
        {"AAAAAAAA", std::string(6, '\0')},
        {"QUJDREVG", "ABCDEF"},
        // wrong length
        {"QUJ", std::nullopt},
        {"QUJDR", std::nullopt},
        {"=", std::nullopt},
        {"==", std::nullopt},
        {"QQ=", std::nullopt},
        // padding where it cannot be
        {"Q===", std::nullopt},
        {"====", std::nullopt},
        {"QU=I", std::nullopt},
        {"QQ==QUJD", std::nullopt},
        {"QUJD====", std::nullopt},
        // bits left over by the padding that an encoder leaves zero
        {"QR==", std::nullopt},
        {"QUJ=", std::nullopt},
        // white space and other alphabets are refused, not skipped
        {"QUJD\n", std::nullopt},
        {" QUJ", std::nullopt},
        {"QU JD", std::nullopt},
        {"QU-_", std::nullopt},
        {std::string("QU\0D", 4), std::nullopt},
        {"QUJ\xc4", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Decode(text), expected) << '"' << text << '"';
}

TEST(StrictBase64, APieceOfALongerTextHasNoPadding) {
    // Eight characters make two groups of three bytes each.
    uint8_t out[6];
    EXPECT_TRUE(StrictBase64::DecodeGroups("QUJDREVG", out));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 6), "ABCDEF");
    // Decode accepts this same text; only the group form refuses padding.
    EXPECT_FALSE(StrictBase64::DecodeGroups("QUI=", out));
    EXPECT_FALSE(StrictBase64::DecodeGroups("QUJDRE", out));
}

} // namespace
