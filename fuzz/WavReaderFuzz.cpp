// The WAV reader on arbitrary bytes: a header it accepts describes samples inside the file and a
// finite, non-negative length.
#include "engine/audio/WavHeader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Engine::WavHeader header;
    std::string problem;
    if (!Engine::WavHeader::Parse(bytes, header, problem)) {
        if (problem.empty()) std::abort();
        return 0;
    }
    if (header.dataOffset > size || header.dataSize > size - header.dataOffset) std::abort();
    const double seconds = header.Seconds();
    if (!std::isfinite(seconds) || seconds < 0) std::abort();
    return 0;
}
