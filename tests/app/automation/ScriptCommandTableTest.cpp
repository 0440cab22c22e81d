#include "app/automation/ScriptCommandTable.h"
#include "app/automation/ScriptCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string ReadSourceFile(const std::string& relative) {
    std::ifstream in(std::string(SHOOTER_SOURCE_DIR) + "/" + relative);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> BacktickedSpans(const std::string& text) {
    std::vector<std::string> spans;
    for (auto open = text.find('`'); open != std::string::npos; open = text.find('`', open + 1)) {
        const auto close = text.find('`', open + 1);
        if (close == std::string::npos) break;
        spans.push_back(text.substr(open + 1, close - open - 1));
        open = close;
    }
    return spans;
}

std::string FirstWord(const std::string& s) { return s.substr(0, s.find(' ')); }

std::string Usage(const ScriptCommandRow& command) {
    return std::string(command.word) +
           (command.arguments.empty() ? "" : " " + std::string(command.arguments));
}

struct DocumentedCommand {
    std::string usage;
    std::string effect;
};

// The rows of docs/automation.md's "## Commands" tables, one per command word in the order they are
// first named: a row's first span is a command; the spans after it name further commands when
// they start with a command word (`pause` / `resume`).
std::vector<DocumentedCommand> DocumentedCommands() {
    const std::string docs = ReadSourceFile("docs/automation.md");
    const auto begin = docs.find("## Commands");
    const auto end = docs.find("\n## ", begin + 1);
    std::vector<DocumentedCommand> found;
    std::vector<std::string> seen;
    std::size_t at = begin;
    while ((at = docs.find("\n| `", at)) != std::string::npos && at < end) {
        const auto lineEnd = docs.find('\n', at + 1);
        const std::string row = docs.substr(at + 3, lineEnd - at - 3);
        at = lineEnd;
        const auto split = row.find(" | ");
        const std::string commandCell = row.substr(0, split);
        const std::string effect = row.substr(split + 3);
        const auto spans = BacktickedSpans(commandCell);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            const std::string word = FirstWord(spans[i]);
            const bool isCommand = FindScriptCommand(word) != nullptr;
            if (i == 0) {
                EXPECT_TRUE(isCommand) << "the docs list a command the table does not have: " << spans[i];
            }
            if (!isCommand || std::find(seen.begin(), seen.end(), word) != seen.end()) continue;
            seen.push_back(word);
            found.push_back({spans[i], effect});
        }
    }
    return found;
}

// The docs' command list is the table's: the same commands in the same order, each written as the
// table's word and arguments, its effect opening with the table's help line.
TEST(ScriptCommandTable, IsTheListTheDocsShow) {
    const auto documented = DocumentedCommands();
    const auto commands = ScriptCommands();
    ASSERT_EQ(documented.size(), commands.size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        EXPECT_EQ(documented[i].usage, Usage(commands[i]));
        EXPECT_EQ(documented[i].effect.rfind(commands[i].help, 0), 0u)
            << commands[i].word << ": the docs say \"" << documented[i].effect << "\"";
    }
}

// The README's short list names every command too.
TEST(ScriptCommandTable, EveryCommandIsInTheReadmesList) {
    const std::string readme = ReadSourceFile("README.md");
    const auto paragraph = readme.substr(readme.find("Automation: `shooter --headless --script FILE`"));
    const auto spans = BacktickedSpans(paragraph.substr(0, paragraph.find("\n\n")));
    for (const auto& command : ScriptCommands()) {
        bool named = false;
        for (const auto& span : spans)
            named = named || (span.rfind(std::string(command.word), 0) == 0 &&
                              (span.size() == command.word.size() || span[command.word.size()] == ' ' ||
                               span[command.word.size()] == '/'));
        EXPECT_TRUE(named) << command.word;
    }
}

// Each word reaches its own row: a line of the command with its arguments as the table writes them
// is either read, or refused for its arguments, never as an unknown command.
TEST(ScriptCommandTable, TheParserFindsEveryCommandByItsWord) {
    for (const auto& command : ScriptCommands()) {
        ScriptCommand parsed;
        std::string error;
        ParseScriptLine(Usage(command), 1, parsed, error);
        EXPECT_EQ(parsed.row, &command) << command.word;
        EXPECT_EQ(error.find("unknown command"), std::string::npos) << error;
    }
    ScriptCommand parsed;
    std::string error;
    EXPECT_FALSE(ParseScriptLine("jump 3", 7, parsed, error));
    EXPECT_EQ(error, "script line 7: unknown command jump: jump 3");
}

} // namespace
