#include "engine/render/TextFitter.h"

#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

namespace {

class TextFitterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Engine::TextRasterizer::Available()) GTEST_SKIP() << "no DejaVu font installed";
        Engine::TextFitter::Clear();
    }
};

TEST_F(TextFitterTest, BestFitShrinksBeforeAWordWouldBreak) {
    // "CARGANDO..." is far wider than 300 units at 56: without best fit its word would have to
    // break; with it, the size drops until the word fits on one line.
    const auto& fixed = Engine::TextFitter::Layout("CARGANDO...", "", 56, 14, false, 300, 60);
    EXPECT_EQ(fixed.size, 56);
    EXPECT_TRUE(fixed.wordSplit);
    EXPECT_FALSE(fixed.fits);
    const auto& fitted = Engine::TextFitter::Layout("CARGANDO...", "", 56, 14, true, 300, 60);
    EXPECT_LT(fitted.size, 56);
    EXPECT_GE(fitted.size, 14);
    EXPECT_TRUE(fitted.fits);
    EXPECT_EQ(fitted.lines, "CARGANDO...");
    EXPECT_LE(fitted.width, 300);
    // One size larger would not fit: best fit takes the largest that does.
    const auto& larger =
        Engine::TextFitter::Layout("CARGANDO...", "", fitted.size + 1, fitted.size + 1, true, 300, 60);
    EXPECT_FALSE(larger.fits);
}

TEST_F(TextFitterTest, TextsWrapBetweenWordsOnlyAndKeepTheirLineBreaks) {
    const auto& wrapped =
        Engine::TextFitter::Layout("Find and Eliminate all the Enemies", "", 32, 32, false, 300, 200);
    EXPECT_FALSE(wrapped.wordSplit);
    EXPECT_TRUE(wrapped.fits);
    EXPECT_NE(wrapped.lines.find('\n'), std::string::npos);
    // Every line break replaces a space: the words are whole.
    std::string joined = wrapped.lines;
    for (char& c : joined)
        if (c == '\n') c = ' ';
    EXPECT_EQ(joined, "Find and Eliminate all the Enemies");
    const auto& broken = Engine::TextFitter::Layout("ONE\nTWO", "", 32, 32, false, 300, 200);
    EXPECT_EQ(broken.lines, "ONE\nTWO");
}

TEST_F(TextFitterTest, WithoutWrappingBestFitShrinksALineUntilItFitsWhole) {
    // Room for two lines of a smaller size: a wrapping text takes them, a caption shrinks instead.
    const auto& wrapped = Engine::TextFitter::Layout("DINERO GRATIS", "", 32, 14, true, 200, 60);
    EXPECT_TRUE(wrapped.fits);
    EXPECT_EQ(wrapped.lines, "DINERO\nGRATIS");
    const int wrappedSize = wrapped.size;
    const auto& oneLine = Engine::TextFitter::Layout("DINERO GRATIS", "", 32, 14, true, 200, 60, false);
    EXPECT_TRUE(oneLine.fits);
    EXPECT_EQ(oneLine.lines, "DINERO GRATIS");
    EXPECT_LT(oneLine.size, wrappedSize);
    EXPECT_LE(oneLine.width, 200);
    // Line feeds still break it.
    EXPECT_EQ(Engine::TextFitter::Layout("ONE\nTWO", "", 32, 32, false, 300, 200, false).lines, "ONE\nTWO");
}

TEST_F(TextFitterTest, ATextThatCannotFitEvenAtTheSmallestSizeSaysSo) {
    const auto& layout = Engine::TextFitter::Layout("SUPERCALIFRAGILISTIC", "", 40, 20, true, 60, 30);
    EXPECT_EQ(layout.size, 20);
    EXPECT_FALSE(layout.fits);
    EXPECT_TRUE(layout.wordSplit);
    const auto& tooTall = Engine::TextFitter::Layout("A B C D E F", "", 40, 30, true, 40, 40);
    EXPECT_FALSE(tooTall.fits);
    EXPECT_FALSE(tooTall.wordSplit);
}

} // namespace
