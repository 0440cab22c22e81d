#pragma once
// A sound: a data asset naming a WAV file beside it. The samples are read when the desktop host
// mixes; the length is known from the WAV header (or the asset's "length" field).
#include "engine/core/Resources.h"

#include <cstdint>
#include <vector>

namespace Engine {

class AudioClip : public Asset {
public:
    static constexpr const char* TypeName = "AudioClip";
    static std::unique_ptr<AudioClip> FromJson(const nlohmann::json& json, const std::string& path);

    std::string file; // path of the WAV file in the content folder
    float length = 0; // seconds
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved 16-bit PCM; empty until loaded

    // Reads the WAV file's samples; false (and a warning) when it is missing or not 16-bit PCM.
    bool LoadSamples();
};

} // namespace Engine
