// Every command line that the README and docs/ show for the two programs runs as written: the
// examples run (placeholders DIR, FILE and ID filled in; a run without --data-dir gets a data
// home of its own), and every option in a synopsis is one the program's --help offers.
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TestSupport::Has;

struct Example {
    std::string file;
    int line = 0;
    std::string text;
};

// Commands in backticks and on indented lines that start with one of the programs.
std::vector<Example> Examples() {
    const fs::path root = fs::path(SHOOTER_SOURCE_DIR);
    std::vector<fs::path> files{root / "README.md"};
    for (const auto& entry : fs::directory_iterator(root / "docs"))
        if (entry.path().extension() == ".md") files.push_back(entry.path());
    const std::regex command(R"(^(build/default/app/)?(shooter|savevault)( .*)?$)");
    const std::regex quoted("`([^`]+)`");
    std::vector<Example> found;
    for (const auto& file : files) {
        std::ifstream in(file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            // An indented command that goes on over lines ending in a backslash is one command.
            for (std::string more; line.rfind("    ", 0) == 0 && line.size() > 1 && line.back() == '\\' &&
                                   std::getline(in, more);
                 ++number)
                line = line.substr(0, line.size() - 1) + " " + more.substr(more.find_first_not_of(' '));
            std::vector<std::string> candidates;
            for (std::sregex_iterator it(line.begin(), line.end(), quoted), end; it != end; ++it)
                candidates.push_back((*it)[1]);
            if (line.rfind("    ", 0) == 0) candidates.push_back(line.substr(line.find_first_not_of(' ')));
            for (const auto& c : candidates)
                if (std::regex_match(c, command)) found.push_back({file.filename().string(), number, c});
        }
    }
    return found;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text.substr(0, text.find("  #"))); // a trailing comment is not part of it
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

TEST(DocsExamples, EveryCommandLineInTheDocsRunsAsWritten) {
    const auto examples = Examples();
    ASSERT_GE(examples.size(), 8u); // the README's and the automation guide's, at least
    TestSupport::TempDir scratch;
    const std::string script = scratch.File("example-script.txt");
    std::ofstream(script) << TestSupport::DocsAutomationExample();
    int ran = 0;
    for (const auto& example : examples) {
        SCOPED_TRACE(example.file + ":" + std::to_string(example.line) + ": " + example.text);
        auto words = Words(example.text);
        if (words.size() == 1) continue; // the program's name in a sentence, not a command
        const std::string program = fs::path(words[0]).filename().string();
        const bool synopsis = example.text.find('[') != std::string::npos || Has(example.text, "KEY");
        // A window needs a person at it (the desktop tests drive one), and so does a recording to
        // replay; of those only the options are checked.
        const bool needsAPerson = program == "shooter" && !Has(example.text, "--help") &&
                                  !Has(example.text, "--version") &&
                                  (!Has(example.text, "--headless") || Has(example.text, "--replay"));
        if (synopsis || needsAPerson) {
            // Each option it names is one the program has.
            const auto help = TestSupport::Run(program, {"--help"});
            ASSERT_EQ(help.exitCode, 0);
            const std::regex option("--[a-z-]+");
            for (std::sregex_iterator it(example.text.begin(), example.text.end(), option), end; it != end;
                 ++it)
                EXPECT_TRUE(Has(help.output, it->str())) << it->str();
            continue;
        }
        TestSupport::TempDir data;
        // The automation guide's scripts start from 500 cash, set with the save-file tool before
        // the run, as the guide says; a run without --data-dir uses the data home's folder.
        const bool ownFolder = Has(example.text, "--data-dir");
        const std::string folder = ownFolder ? data.Path() : data.File("home/Orsel Strike");
        if (program == "shooter")
            ASSERT_EQ(TestSupport::DataFolderWithCash(folder, "", 500).exitCode, 0);
        else
            fs::create_directories(folder);
        std::vector<std::string> command{"env", "XDG_DATA_HOME=" + data.File("home"),
                                         TestSupport::BinaryPath(program)};
        for (std::size_t i = 1; i < words.size(); ++i)
            command.push_back(words[i] == "DIR"    ? data.Path()
                              : words[i] == "FILE" ? script
                              : words[i] == "ID"   ? "docs"
                                                   : words[i]);
        const auto r = TestSupport::RunCommand(command);
        EXPECT_EQ(r.exitCode, 0) << r.output.substr(r.output.size() > 2000 ? r.output.size() - 2000 : 0);
        ++ran;
    }
    EXPECT_GE(ran, 5);
}

} // namespace
