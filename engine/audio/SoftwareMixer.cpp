/*
 * Turns every started clip into a voice, a read position moving through the clip's samples, and
 * adds the voices up into the output. Started, Stopped and Paused edit the voice list, Mix
 * advances it, and Sync brings in new volumes and drops what has ended. A voice points straight
 * into its clip's samples, so these must stay in place for as long as it plays.
 */
#include "engine/audio/SoftwareMixer.h"

#include <algorithm>

namespace Engine {

SoftwareMixer::SoftwareMixer(int outputRate) : rate_(std::max(1, outputRate)) {}

void SoftwareMixer::Started(AudioSource& source, AudioClip& clip, float volume, bool oneShot) {
    if (!clip.LoadSamples() || clip.channels <= 0 || clip.sampleRate <= 0) return;
    // A source plays one clip at a time; its one-shots play over it and over each other.
    if (!oneShot) Stopped(source);
    Voice v;
    v.source = Ref<AudioSource>(&source);
    v.owner = &source;
    v.samples = clip.samples.data();
    v.channels = clip.channels; // the first two channels are heard, any others stepped over
    v.frames = clip.samples.size() / static_cast<std::size_t>(clip.channels);
    // A 22050 Hz clip on a 44100 Hz output steps 0.5, so each clip frame lasts two output frames.
    v.step = static_cast<double>(clip.sampleRate) / rate_;
    v.oneShot = oneShot;
    v.loop = !oneShot && source.loop;
    // Recovers the one-shot's own factor, which Sync multiplies by the source's current volume:
    // 0.4 handed over at an effective volume of 0.8 gives 0.5. The test avoids dividing by zero.
    v.scale = oneShot && source.EffectiveVolume() > 0 ? volume / source.EffectiveVolume() : 1;
    v.volume = volume;
    // Mix reads a frame of every voice it plays, so a clip without frames must not become one.
    if (v.frames > 0) voices_.push_back(v);
}

void SoftwareMixer::Stopped(AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) { return v.owner == &source && !v.oneShot; });
}

void SoftwareMixer::Paused(AudioSource& source, bool paused) {
    for (Voice& v : voices_)
        if (v.owner == &source) v.paused = paused;
}

void SoftwareMixer::Sync() {
    listenerPaused_ = AudioListener::pause();
    // A one-shot outlives its source and plays out at the last volume it was given.
    std::erase_if(voices_, [](const Voice& v) { return v.finished || (!v.source.Get() && !v.oneShot); });
    for (Voice& v : voices_)
        if (const AudioSource* s = v.source.Get()) v.volume = s->EffectiveVolume() * v.scale;
}

void SoftwareMixer::Mix(float* out, int frames) {
    // Silence is written first, so a paused listener still yields a full buffer. The max keeps a
    // negative count from turning into a huge size.
    std::fill(out, out + static_cast<std::size_t>(std::max(0, frames)) * 2, 0.0f);
    if (listenerPaused_ || frames <= 0) return;
    for (Voice& v : voices_) {
        if (v.paused || v.finished) continue;
        const std::size_t stride = static_cast<std::size_t>(v.channels);
        for (int i = 0; i < frames; ++i) {
            if (v.position >= static_cast<double>(v.frames)) {
                if (!v.loop) {
                    v.finished = true;
                    break;
                }
                // Subtracting the length instead of going to 0 keeps the fraction: in a clip of
                // 1000 frames, 1000.25 becomes 0.25.
                v.position -= static_cast<double>(v.frames);
            }
            // Linear interpolation between neighbouring clip frames (the clips are 8 to 44 kHz).
            const auto at = static_cast<std::size_t>(v.position);
            // The last frame blends into the first when looping, which hides the seam; otherwise
            // it blends with itself, so nothing past the end is read.
            const std::size_t next = at + 1 < v.frames ? at + 1 : (v.loop ? 0 : at);
            const float t = static_cast<float>(v.position - static_cast<double>(at));
            const std::int16_t* a = v.samples + at * stride;
            const std::int16_t* b = v.samples + next * stride;
            const float left = (a[0] + (b[0] - a[0]) * t) / 32768.0f;
            const float right = v.channels > 1 ? (a[1] + (b[1] - a[1]) * t) / 32768.0f : left;
            out[i * 2] += left * v.volume;
            out[i * 2 + 1] += right * v.volume;
            v.position += v.step;
        }
    }
    // Finished voices are removed by Sync, on the main thread, which owns the sources' references.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

} // namespace Engine
