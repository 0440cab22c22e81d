/*
 * Covers the way from a link to the callback that opens it: malformed text is refused, store links
 * are turned into web pages, and the opener shows both effects before its callback is run.
 */
#include "engine/core/PlatformUrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PlatformUrlOpener, AcceptsStorePagesAndRefusesWhatCouldBeMisread) {
    for (const char* url :
         {"https://play.google.com/store/apps/details?id=com.orsel.strike", "market://details?id=x",
          "amzn://apps/android?p=x", "itms-apps://itunes.apple.com/app/id1"})
        EXPECT_TRUE(Engine::IsOpenableUrl(url)) << url;
    // The entries cover empty text, a leading dash that a command line could take for an option, a
    // missing or empty scheme, a scheme that starts with a digit, and blanks or control
    // characters, inside the scheme too.
    for (const char* url : {"", "--help", "-x", "no-scheme", ":nothing", "1http://x", "https://x y",
                            "https://x\n;rm", "https://x\t", "ht tp://x"})
        EXPECT_FALSE(Engine::IsOpenableUrl(url)) << url;
}

TEST(PlatformUrlOpener, StoreLinksOpenTheStoresWebPagesAndTheRestAsTheyAre) {
    struct Case {
        const char* asked;
        const char* opened;
    };
    for (const Case& c : {
             Case{"market://details?id=com.orsel.strike",
                  "https://play.google.com/store/apps/details?id=com.orsel.strike"},
             Case{"market://details?id=a.b&hl=es", "https://play.google.com/store/apps/details?id=a.b&hl=es"},
             Case{"market://search?q=orsel", "https://play.google.com/store/search?q=orsel"},
             Case{"https://apps.apple.com/app/id1", "https://apps.apple.com/app/id1"},
             Case{"market://dev?id=1", "market://dev?id=1"},
         })
        EXPECT_EQ(Engine::DesktopUrlFor(c.asked), c.opened) << c.asked;
}

TEST(PlatformUrlOpener, TheDesktopOpenerHandsOverTheWebPageAndRefusesMalformedUrls) {
    std::vector<std::string> opened;
    const auto opener = Engine::DesktopUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    EXPECT_TRUE(opener("market://details?id=com.orsel.strike"));
    EXPECT_FALSE(opener("--help"));
    EXPECT_FALSE(opener("https://x y"));
    // One entry for three calls: the refused URLs never reach the callback.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.orsel.strike");
}
