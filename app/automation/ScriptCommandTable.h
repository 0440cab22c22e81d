#pragma once
// The automation script's commands, one row each: the word, its arguments as docs/automation.md
// writes them, how its arguments are read, what it does, and a one-line summary. The parser and
// the runner work from this table; a test holds the docs' command list to it.
#include "app/automation/ScriptSteps.h"

#include <span>
#include <string>
#include <string_view>

struct ScriptCommand;

// Reads the words after the command word into the command; false and why not.
using ScriptParseStep = bool (*)(const std::string& word, const std::string& rest, ScriptCommand& command,
                                 std::string& why);
using ScriptRunStep = ScriptSteps::Step (ScriptSteps::*)(const ScriptCommand& command, Engine::World& world);

struct ScriptCommandRow {
    std::string_view word;
    std::string_view arguments;
    ScriptParseStep parse;
    ScriptRunStep run;
    std::string_view help;
};

// In the order docs/automation.md lists them.
std::span<const ScriptCommandRow> ScriptCommands();
// nullptr for a word that is no command.
const ScriptCommandRow* FindScriptCommand(std::string_view word);
