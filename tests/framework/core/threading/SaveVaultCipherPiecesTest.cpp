// Large saves are enciphered by a helper thread that follows the writer, and deciphered in pieces
// on helper threads; these run under ThreadSanitizer too.
#include "framework/core/SaveVaultCipher.h"
#include "framework/core/SaveVaultEncipherer.h"

#include <gtest/gtest.h>

#include <string>

using Orsel::SaveVaultCipher;
using Orsel::SaveVaultEncipherer;

namespace {

TEST(SaveVaultCipher, LargeTextsRoundTripAndDamageIsFound) {
    // Large enough to be split into pieces that are deciphered side by side.
    const auto key = SaveVaultCipher::MakeKey("7kwT", "dev1");
    std::string text;
    for (int i = 0; text.size() < 1'000'003; ++i)
        text += "key" + std::to_string(i) + " : " + std::to_string(i * 7) + " ; ";
    const auto enciphered = SaveVaultCipher::Encipher(text, key);
    EXPECT_EQ(SaveVaultCipher::Decipher(enciphered, key), text);
    std::string flipped = enciphered;
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    const auto damaged = SaveVaultCipher::Decipher(flipped, key);
    EXPECT_NE(damaged, text); // CBC garbles the damaged block and the next one only
    std::string padded = enciphered;
    padded[padded.size() / 2] = '=';
    EXPECT_EQ(SaveVaultCipher::Decipher(padded, key), std::nullopt);
    EXPECT_EQ(SaveVaultCipher::Base64Decode("QUJD"), "ABC");
    EXPECT_EQ(SaveVaultCipher::Base64Decode("QUI="), "AB");
    EXPECT_EQ(SaveVaultCipher::Base64Decode("QQ=="), "A");
    EXPECT_EQ(SaveVaultCipher::Base64Decode("Q==="), std::nullopt);
    EXPECT_EQ(SaveVaultCipher::Base64Decode("QU=I"), std::nullopt);
    EXPECT_EQ(SaveVaultCipher::Base64Encode(std::string(1'000'000, 'x')).size(), 1'333'336u);
}

// Written the way Flush writes it: into a reserved string, told in steps.
std::string FollowedWhileWritten(const std::string& text, std::size_t step, const SaveVaultCipher::Key& key) {
    std::string buffer;
    buffer.reserve(text.size());
    SaveVaultEncipherer encipherer(buffer.data(), buffer.capacity(), key);
    for (std::size_t at = 0; at < text.size(); at += step) {
        buffer.append(text, at, step);
        encipherer.Written(buffer.size());
    }
    return encipherer.Finish(buffer.size());
}

TEST(SaveVaultEncipherer, FollowingTheWriterGivesWhatEncipheringTheWholeTextGives) {
    const auto key = SaveVaultCipher::MakeKey("7kwT", "dev1");
    std::string text;
    for (int i = 0; text.size() < 300'001; ++i)
        text += "key" + std::to_string(i) + " : " + std::to_string(i * 7) + " : System.Int32 ; ";
    const std::string whole = SaveVaultCipher::Encipher(text, key);
    // Steps that end inside a DES block, on one, and a text given all at once.
    for (const std::size_t step : {std::size_t{1'000}, std::size_t{16'384}, std::size_t{4'093}, text.size()})
        EXPECT_EQ(FollowedWhileWritten(text, step, key), whole) << step;
}

TEST(SaveVaultEncipherer, AWriterThatGivesUpLeavesNoThreadBehind) {
    const auto key = SaveVaultCipher::MakeKey("7kwT", "dev1");
    std::string buffer;
    buffer.reserve(200'000);
    {
        SaveVaultEncipherer encipherer(buffer.data(), buffer.capacity(), key);
        buffer.assign(100'000, 'x');
        encipherer.Written(buffer.size());
    } // destroyed without Finish: joins its helper
    SaveVaultEncipherer again(buffer.data(), buffer.capacity(), key);
    EXPECT_EQ(again.Finish(0), "");
}

} // namespace
