// The automation script parser on arbitrary text: a script is either refused with a message that
// names a line, or accepted; nothing throws or hangs, and no number it accepts overflows.
#include "app/automation/ScriptCommand.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::vector<ScriptCommand> commands;
    if (!ParseScript(text, commands, error) && error.rfind("script line ", 0) != 0) std::abort();
    return 0;
}
