/*
 * Turns a script file or text into a runnable script. Load reads the whole file and passes its
 * text to Parse, which hands the parsed commands to a ScriptRunner.
 */
#include "app/automation/AutomationScript.h"

#include "app/automation/ScriptCommand.h"
#include "app/automation/ScriptRunner.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

std::unique_ptr<AutomationScript> AutomationScript::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    // A folder opens as a stream on some systems and reads as an empty script that passes.
    if (std::filesystem::is_directory(path, ec)) {
        error = "cannot read script " + path + ": it is a folder";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The buffer iterators above leave the stream's state alone, so this catches a file that did
    // not open; an empty file goes on to Parse as empty text.
    if (!in && !in.eof()) {
        error = "cannot read script " + path;
        return nullptr;
    }
    return Parse(text, error);
}

std::unique_ptr<AutomationScript> AutomationScript::Parse(std::string_view text, std::string& error) {
    std::vector<ScriptCommand> commands;
    if (!ParseScript(text, commands, error)) return nullptr;
    return std::make_unique<ScriptRunner>(std::move(commands));
}
