/*
 * Turns script text into commands ready to run, and holds the comparison that the player's
 * expectations use. ParseScript walks the lines and hands each one with content to
 * ParseScriptLine, which finds the table row by the first word and lets that row's parse step read
 * the rest. Parsing stops at the first bad line.
 */
#include "app/automation/ScriptArguments.h"
#include "app/automation/ScriptCommand.h"
#include "app/automation/ScriptCommandTable.h"

#include <sstream>
#include <utility>

using ScriptArguments::Trim;
using ScriptArguments::Word;

bool Compare(double found, Comparison comparison, double expected) {
    switch (comparison) {
    case Comparison::Equal:
        return found == expected;
    case Comparison::NotEqual:
        return found != expected;
    case Comparison::Less:
        return found < expected;
    case Comparison::LessOrEqual:
        return found <= expected;
    case Comparison::Greater:
        return found > expected;
    case Comparison::GreaterOrEqual:
        return found >= expected;
    }
    return false;
}

const char* ToString(Comparison comparison) {
    switch (comparison) {
    case Comparison::Equal:
        return "=";
    case Comparison::NotEqual:
        return "!=";
    case Comparison::Less:
        return "<";
    case Comparison::LessOrEqual:
        return "<=";
    case Comparison::Greater:
        return ">";
    case Comparison::GreaterOrEqual:
        return ">=";
    }
    return "?";
}

bool ParseScriptLine(const std::string& raw, int number, ScriptCommand& c, std::string& error) {
    c.line = number;
    c.source = Trim(raw);
    const auto [word, rest] = Word(raw);
    c.row = FindScriptCommand(word);
    std::string why = "unknown command " + word;
    if (c.row && c.row->parse(word, rest, c, why)) return true;
    error = "script line " + std::to_string(number) + ": " + why + ": " + c.source;
    return false;
}

bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error) {
    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::istringstream in{std::string(text)};
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before the skip below, so the number matches the one an editor shows.
        ++number;
        const auto trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        // A fresh command per line keeps the previous line's fields from leaking in.
        ScriptCommand c{};
        if (!ParseScriptLine(line, number, c, error)) return false;
        commands.push_back(std::move(c));
    }
    return true;
}
