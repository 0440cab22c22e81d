#include "engine/audio/AudioClip.h"

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

#include <cstring>

namespace Engine {
namespace {

struct WavInfo {
    int rate = 0, channels = 0, bits = 0;
    std::size_t dataOffset = 0, dataSize = 0;
};

std::uint32_t U32(const std::string& b, std::size_t at) {
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

bool ParseWav(const std::string& bytes, WavInfo& info) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size()) return false;
        if (id == "fmt " && size >= 16) {
            info.channels = U16(bytes, body + 2);
            info.rate = static_cast<int>(U32(bytes, body + 4));
            info.bits = U16(bytes, body + 14);
        } else if (id == "data") {
            info.dataOffset = body;
            info.dataSize = size;
        }
        at = body + size + (size & 1);
    }
    return info.rate > 0 && info.channels > 0 && info.dataOffset > 0;
}

} // namespace

std::unique_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& json, const std::string& path) {
    auto clip = std::make_unique<AudioClip>();
    const AssetFields fields(json, "AudioClip " + path);
    fields.Read("file", clip->file);
    fields.Read("length", clip->length);
    if (!clip->file.empty()) {
        std::string bytes;
        WavInfo info;
        if (ReadFile(Resources::ContentRoot() + "/" + clip->file, bytes) && ParseWav(bytes, info) &&
            info.bits > 0) {
            clip->sampleRate = info.rate;
            clip->channels = info.channels;
            clip->length = static_cast<float>(info.dataSize) /
                           static_cast<float>(info.rate * info.channels * (info.bits / 8));
        } else {
            Log::Warning("AudioClip: " + clip->file + " is missing or not a WAV file");
        }
    }
    return clip;
}

bool AudioClip::LoadSamples() {
    if (!samples.empty()) return true;
    std::string bytes;
    WavInfo info;
    if (!ReadFile(Resources::ContentRoot() + "/" + file, bytes) || !ParseWav(bytes, info) ||
        info.bits != 16) {
        Log::Warning("AudioClip: cannot read 16-bit samples from " + file);
        return false;
    }
    samples.resize(info.dataSize / 2);
    std::memcpy(samples.data(), bytes.data() + info.dataOffset, samples.size() * 2);
    return true;
}

} // namespace Engine
