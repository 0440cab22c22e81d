/*
 * Walks the chunks that follow the 12-byte RIFF/WAVE header, takes the sound's shape from the
 * format chunk and the place of the samples from the data chunk, then checks the values.
 * Everything is gathered in a local header and copied out at the end, so a failed Parse leaves the
 * caller's header as it was.
 */
#include "engine/audio/WavHeader.h"

#include <cstdint>

namespace Engine {
namespace {

// Little-endian: the bytes 44 AC 00 00 give 44100. The cast to uint8_t stops bytes from 80 up from
// being sign-extended. The caller must make sure that four bytes are there.
std::uint32_t U32(std::string_view b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

} // namespace

bool WavHeader::Parse(std::string_view bytes, WavHeader& header, std::string& problem) {
    WavHeader h;
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        problem = "no RIFF/WAVE header";
        return false;
    }
    bool haveFormat = false, haveData = false;
    std::uint32_t rate = 0;
    // Eight bytes must remain for a chunk's id and size; a shorter tail is ignored.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Compared with what is left, not by adding to body, so that a huge size cannot wrap
        // around.
        if (size > bytes.size() - body) {
            problem = "the " + std::string(id) + " chunk runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            // The last field read below ends at byte 16 of the chunk.
            if (size < 16) {
                problem = "the format chunk is too short";
                return false;
            }
            h.channels = U16(bytes, body + 2);
            rate = U32(bytes, body + 4);
            h.bitsPerSample = U16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            h.dataOffset = body;
            h.dataSize = size;
            haveData = true;
        }
        // Chunks start at even offsets, so an odd size is followed by a pad byte: a body at 20 of
        // 5 bytes leads to 26.
        at = body + size + (size & 1);
    }
    if (!haveFormat || !haveData) {
        problem = haveFormat ? "no data chunk" : "no format chunk";
        return false;
    }
    if (h.channels < 1 || h.channels > MaxChannels) {
        problem = "unusable channel count " + std::to_string(h.channels);
        return false;
    }
    // Checked while unsigned: after the cast to int a very large rate could turn negative.
    if (rate < 1 || rate > static_cast<std::uint32_t>(MaxSampleRate)) {
        problem = "unusable sample rate " + std::to_string(rate);
        return false;
    }
    h.sampleRate = static_cast<int>(rate);
    if (h.bitsPerSample != 8 && h.bitsPerSample != 16 && h.bitsPerSample != 24 && h.bitsPerSample != 32) {
        problem = "unusable sample size of " + std::to_string(h.bitsPerSample) + " bits";
        return false;
    }
    header = h;
    return true;
}

double WavHeader::Seconds() const {
    // 16-bit stereo at 44100 Hz is 176400 bytes a second, so 352800 bytes last 2 s.
    const double bytesPerSecond = static_cast<double>(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? static_cast<double>(dataSize) / bytesPerSecond : 0.0;
}

} // namespace Engine
