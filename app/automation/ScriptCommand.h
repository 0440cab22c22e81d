#pragma once
// One line of an automation script, parsed. The commands themselves are listed in
// ScriptCommandTable.h.
#include <string>
#include <string_view>
#include <vector>

struct ScriptCommandRow;

// What `expect NAME ...` looks at.
enum class Expectation { Text, Color, State };
enum class ScriptState { Active, Inactive, Interactable, NotInteractable };
enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct ScriptCommand {
    const ScriptCommandRow* row = nullptr; // the command's row in the table
    int line = 0;
    std::string source; // the line as written, for messages
    std::string name;   // object name, colour, player field, key
    std::string text;
    Expectation expectation = Expectation::State;
    ScriptState state = ScriptState::Active;
    Comparison comparison = Comparison::Equal;
    int button = 0; // the pad's button number, 1 to 4
    double amount = 0;
    double amount2 = 0;
};

// False and a message naming the line when it is not a command of the language.
bool ParseScriptLine(const std::string& raw, int number, ScriptCommand& command, std::string& error);
// A whole script (blank lines and # comments skipped, a leading byte-order mark dropped); false
// and a message naming the first bad line.
bool ParseScript(std::string_view text, std::vector<ScriptCommand>& commands, std::string& error);
bool Compare(double found, Comparison comparison, double expected);
const char* ToString(Comparison comparison);
