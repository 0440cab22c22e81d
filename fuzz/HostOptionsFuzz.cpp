// The game's command line on arbitrary arguments (one per line of the input): every option is
// either refused with a message or gives values the host can run with (a finite, representable
// step and limits).
#include "app/HostOptions.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args{"shooter"};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty() && args.size() < 64) {
        const auto end = rest.find('\n');
        args.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(static_cast<int>(args.size()), argv.data(), options, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!std::isfinite(options.step) || options.step < 1e-6 || options.step > 1) std::abort();
    if (static_cast<float>(options.step) <= 0) std::abort();
    if (options.seconds && (!std::isfinite(*options.seconds) || *options.seconds < 0)) std::abort();
    if (options.frames && *options.frames < 0) std::abort();
    if (!options.scriptFile.empty() && options.scriptFile.find('\0') != std::string::npos) std::abort();
    return 0;
}
