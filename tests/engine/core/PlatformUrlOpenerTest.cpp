#include "engine/core/PlatformUrlOpener.h"

#include <gtest/gtest.h>

TEST(PlatformUrlOpener, AcceptsStorePagesAndRefusesWhatCouldBeMisread) {
    for (const char* url :
         {"https://play.google.com/store/apps/details?id=com.orsel.strike", "market://details?id=x",
          "amzn://apps/android?p=x", "itms-apps://itunes.apple.com/app/id1"})
        EXPECT_TRUE(Engine::IsOpenableUrl(url)) << url;
    for (const char* url : {"", "--help", "-x", "no-scheme", ":nothing", "1http://x", "https://x y",
                            "https://x\n;rm", "https://x\t", "ht tp://x"})
        EXPECT_FALSE(Engine::IsOpenableUrl(url)) << url;
}
