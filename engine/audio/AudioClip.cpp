#include "engine/audio/AudioClip.h"

#include "engine/audio/WavHeader.h"
#include "engine/core/AssetFields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

#include <cstring>

namespace Engine {

std::unique_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& json, const std::string& path) {
    auto clip = std::make_unique<AudioClip>();
    const AssetFields fields(json, "AudioClip " + path);
    fields.Read("file", clip->file);
    fields.Read("length", clip->length);
    if (!clip->file.empty()) {
        std::string bytes, problem;
        WavHeader header;
        if (const auto read = Resources::ReadContent(Resources::ContentRoot() + "/" + clip->file, bytes);
            read != ContentRead::Read) {
            if (read == ContentRead::Missing) Log::Warning("AudioClip: " + clip->file + " is missing");
        } else if (!WavHeader::Parse(bytes, header, problem)) {
            Log::Warning("AudioClip: " + clip->file + " is not a usable WAV file: " + problem);
        } else {
            clip->sampleRate = header.sampleRate;
            clip->channels = header.channels;
            clip->length = static_cast<float>(header.Seconds());
        }
    }
    return clip;
}

bool AudioClip::LoadSamples() {
    if (!samples.empty()) return true;
    std::string bytes, problem;
    WavHeader header;
    if (Resources::ReadContent(Resources::ContentRoot() + "/" + file, bytes) != ContentRead::Read ||
        !WavHeader::Parse(bytes, header, problem) || header.bitsPerSample != 16) {
        Log::Warning("AudioClip: cannot read 16-bit samples from " + file);
        return false;
    }
    samples.resize(header.dataSize / 2);
    std::memcpy(samples.data(), bytes.data() + header.dataOffset, samples.size() * 2);
    return true;
}

} // namespace Engine
