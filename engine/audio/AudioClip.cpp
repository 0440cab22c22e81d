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
    // A sound named but not shipped is a content fault to see at the start, not when the sound
    // first plays, perhaps deep into a level; looking costs one call, reading the file four.
    if (!clip->file.empty() && Resources::ContentMissing(Resources::ContentRoot() + "/" + clip->file)) {
        Log::Warning("AudioClip: " + clip->file + " is missing");
        clip->headerRead_ = true; // nothing more to learn; it is not read at every play
    }
    return clip;
}

bool AudioClip::ReadWav(std::string& bytes, WavHeader& header) {
    const bool first = !headerRead_;
    headerRead_ = true;
    std::string problem;
    if (const auto read = Resources::ReadContent(Resources::ContentRoot() + "/" + file, bytes);
        read != ContentRead::Read) {
        if (first && read == ContentRead::Missing) Log::Warning("AudioClip: " + file + " is missing");
        return false;
    }
    if (!WavHeader::Parse(bytes, header, problem)) {
        if (first) Log::Warning("AudioClip: " + file + " is not a usable WAV file: " + problem);
        return false;
    }
    if (first) {
        sampleRate = header.sampleRate;
        channels = header.channels;
        length = static_cast<float>(header.Seconds());
    }
    return true;
}

void AudioClip::ReadHeader() {
    if (headerRead_ || file.empty()) return;
    std::string bytes;
    WavHeader header;
    ReadWav(bytes, header);
}

bool AudioClip::LoadSamples() {
    if (!samples.empty()) return true;
    std::string bytes;
    WavHeader header;
    if (file.empty() || !ReadWav(bytes, header) || header.bitsPerSample != 16) {
        Log::Warning("AudioClip: cannot read 16-bit samples from " + file);
        return false;
    }
    samples.resize(header.dataSize / 2);
    std::memcpy(samples.data(), bytes.data() + header.dataOffset, samples.size() * 2);
    return true;
}

} // namespace Engine
