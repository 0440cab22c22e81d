/*
 * Runs the host's command line parser on argument lists written in the tests and checks the
 * options or the error text that come back. Parse builds an argv for each list and returns the
 * verdict, the options and the error together, so every case starts from fresh defaults. The last
 * test reads the usage text instead and works out from its layout which options take a value.
 */
#include "app/HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    bool ok = false;
    HostOptions options;
    std::string error;
};

Parsed Parse(std::vector<std::string> args) {
    // Stands in for the program name, which the parser expects at argv[0], ahead of the real
    // arguments.
    args.insert(args.begin(), "shooter");
    std::vector<char*> argv;
    // Iterates by reference because argv points into the strings of args itself. Pointers into
    // loop copies would dangle, as would these if args grew afterwards.
    for (auto& a : args)
        argv.push_back(a.data());
    Parsed p;
    p.ok = ParseHostOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
    return p;
}

TEST(HostOptionsTest, TheEqualsFormIsTheSpacedForm) {
    // The value contains an equals sign of its own, so the joined form must split at the first one
    // only: --data-dir=/tmp/a=b gives /tmp/a=b.
    const auto spaced = Parse({"--seed", "3", "--data-dir", "/tmp/a=b", "--autoplay", "--levels", "2"});
    const auto joined = Parse({"--seed=3", "--data-dir=/tmp/a=b", "--autoplay", "--levels=2"});
    ASSERT_TRUE(spaced.ok) << spaced.error;
    ASSERT_TRUE(joined.ok) << joined.error;
    EXPECT_EQ(joined.options.seed, 3u);
    EXPECT_EQ(joined.options.dataDir, "/tmp/a=b");
    EXPECT_EQ(joined.options.levels, 2);
    EXPECT_EQ(joined.options.dataDir, spaced.options.dataDir);
}

TEST(HostOptionsTest, NumbersAreCheckedAgainstTheirRealRange) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        const char* message; // part of the error when refused
    };
    // The seed rows sit on both sides of the 32-bit limit: 4294967295 is the largest value
    // accepted and 4294967296 is one too many. Accepted rows leave the message empty, since it is
    // compared only for refusals.
    const std::vector<Case> cases = {
        {{"--seed", "4294967295"}, true, ""},
        {{"--seed", "4294967296"},
         false,
         "--seed needs a whole number from 0 to 4294967295, not '4294967296'"},
        {{"--seed", "99999999999"}, false, "from 0 to 4294967295"},
        {{"--seed", "-1"}, false, "from 0 to 4294967295"},
        {{"--seed", "x"}, false, "not 'x'"},
        {{"--seed="}, false, "not ''"},
        {{"--frames", "0"}, true, ""},
        {{"--frames", "99999999999999999999"}, false, "--frames needs a whole number from 0 to"},
        {{"--autoplay", "--levels", "20"}, true, ""},
        {{"--autoplay", "--levels", "21"}, false, "--levels needs a whole number from 1 to 20, not '21'"},
        {{"--autoplay", "--levels", "0"}, false, "from 1 to 20"},
        {{"--seconds", "1e400"}, false, "--seconds needs a number"},
        {{"--step", "2"}, false, "from 0.000001 to 1"},
        {{"--window", "100x100"}, false, "between 160x90 and 8192x8192"},
    };
    for (const auto& c : cases) {
        const auto p = Parse(c.args);
        EXPECT_EQ(p.ok, c.ok) << c.args[0] << " " << (c.args.size() > 1 ? c.args.back() : "");
        if (!c.ok) {
            EXPECT_NE(p.error.find(c.message), std::string::npos) << p.error;
        }
    }
}

TEST(HostOptionsTest, ErrorsAreOneLineAndFlagsTakeNoValue) {
    // The last entry is refused although 2 is in range, because --levels is given without
    // --autoplay.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--headless=yes"}, {"--bogus"}, {"--seed"}, {"--log-level", "loud"}, {"--levels", "2"}}) {
        const auto p = Parse(args);
        EXPECT_FALSE(p.ok) << args[0];
        EXPECT_FALSE(p.error.empty());
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
    EXPECT_EQ(Parse({"--headless=yes"}).error, "--headless takes no value");
}

TEST(HostOptionsTest, LogLevelsByName) {
    // An absent option leaves the level empty, which keeps "not given" distinct from any named
    // level.
    EXPECT_FALSE(Parse({}).options.logLevel.has_value());
    EXPECT_EQ(Parse({"--log-level", "debug"}).options.logLevel, Engine::LogLevel::Debug);
    EXPECT_EQ(Parse({"--log-level=error"}).options.logLevel, Engine::LogLevel::Error);
}

TEST(HostOptionsTest, HelpShowsEveryDefault) {
    const std::string help = HostUsage({"/data/here", "/content/there"});
    for (const char* text :
         {"(default: /data/here)", "(default: /content/there)", "(default 1280x720)", "(default 1)",
          "(default 1/60)", "(default 20)", "--log-level", "--version", "--option=value"})
        EXPECT_NE(help.find(text), std::string::npos) << text;
    // Every option line that takes a value says what it is when not given.
    std::size_t at = 0;
    while ((at = help.find("\n  --", at)) != std::string::npos) {
        const std::size_t end = help.find("\n  --", at + 1);
        const std::string entry = help.substr(at, end == std::string::npos ? std::string::npos : end - at);
        // Offset 5 skips the line break, two spaces and two dashes. In "--seed N  text" the
        // capital is at 10 and the double space at 11, so a value is taken. For a flag, the first
        // capital comes after the gap, or there is none.
        const bool takesValue = entry.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 5) < entry.find("  ", 5);
        if (takesValue) {
            EXPECT_NE(entry.find("default"), std::string::npos) << entry;
        }
        // Steps past the current match, otherwise find would return the same entry forever.
        at += 1;
    }
}

} // namespace
