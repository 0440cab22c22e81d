#pragma once
// The header of a PCM WAV file, read without trusting it: the format and data chunks must lie
// inside the file and describe a sound that a mixer can play (1 to 8 channels, a sample rate up to
// 768 kHz, 8, 16, 24 or 32 bits a sample).
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

struct WavHeader {
    static constexpr int MaxChannels = 8;
    static constexpr int MaxSampleRate = 768000;

    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    std::size_t dataOffset = 0; // where the samples start in the file
    std::size_t dataSize = 0;   // bytes of samples

    // False, with what is wrong in `problem`, when the bytes are not such a file.
    static bool Parse(std::string_view bytes, WavHeader& header, std::string& problem);
    // The sound's length.
    double Seconds() const;
};

} // namespace Engine
