#pragma once
// A sound: a data asset naming a WAV file beside it. Loading the asset reads only its JSON and
// looks that the WAV file is there; the file itself is read when the sound first plays (its
// header, for the length) and when a mixer wants its samples. A game loads every sound of a scene
// and plays few of them, so a start reads no sound file at all.
#include "engine/core/Resources.h"

#include <cstdint>
#include <vector>

namespace Engine {

struct WavHeader;

class AudioClip : public Asset {
public:
    static constexpr const char* TypeName = "AudioClip";
    static std::unique_ptr<AudioClip> FromJson(const nlohmann::json& json, const std::string& path);

    std::string file; // path of the WAV file in the content folder
    // The sound's shape, from the WAV header once it has been read (ReadHeader, LoadSamples); the
    // length until then is the asset's "length" field, else 0.
    float length = 0; // seconds
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples; // interleaved 16-bit PCM; empty until loaded

    // Reads the WAV header once, at the first play: sets the fields above, or warns (once) that
    // the file is missing or not a usable WAV file.
    void ReadHeader();
    // Reads the WAV file's samples; false (and a warning) when it is missing or not 16-bit PCM.
    bool LoadSamples();

private:
    // Reads the file whole and its header; the first time, sets the header's fields or warns.
    bool ReadWav(std::string& bytes, WavHeader& header);

    bool headerRead_ = false;
};

} // namespace Engine
