#pragma once
// How each command reads the words after it (the parse steps of the command table). Each takes the
// command word and the rest of the line, fills the command, or gives why the line is malformed.
#include <string>
#include <utility>

struct ScriptCommand;

namespace ScriptArguments {

std::string Trim(const std::string& s);
// Splits off the first word; the rest keeps its inner spaces.
std::pair<std::string, std::string> Word(const std::string& s);

bool None(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool ObjectName(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool FileName(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool LogText(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool Swipe(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool Expect(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool ExpectPlayer(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool WaitFor(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool Seconds(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool PlaySeconds(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool FrameCount(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool PadButton(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool Deflection(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool Degrees(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);
bool Key(const std::string& word, const std::string& rest, ScriptCommand& c, std::string& why);

} // namespace ScriptArguments
