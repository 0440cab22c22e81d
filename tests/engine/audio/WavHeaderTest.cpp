/*
 * Builds WAV files byte by byte and checks what the header parser accepts, how it words each
 * refusal, and when an AudioClip reads its file. Wav writes a 44-byte header and then zero
 * samples, with Put16 and Put32 laying out the numbers. The parser tests hand over those bytes
 * directly; the last test writes them to a temporary folder and goes through Resources and
 * AudioSource.
 */
#include "engine/audio/WavHeader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

using Engine::WavHeader;

namespace {

// The low byte goes first, as WAV requires whatever the host's byte order: 44100 (0xAC44) is
// written as 0x44, 0xAC. Bits above the sixteenth are dropped.
void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A WAV file as its header says; the data chunk may claim more bytes than it has.
std::string Wav(std::uint32_t channels, std::uint32_t rate, std::uint32_t bits, std::uint32_t samples,
                std::uint32_t claimedData = UINT32_MAX) {
    // bits / 8 is an integer division, so a 4-bit file gets no data bytes at all.
    const std::uint32_t bytes = samples * channels * (bits / 8);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 header bytes, plus the data.
    Put32(out, 36 + bytes);
    out += "WAVEfmt ";
    // The format chunk's body is 16 bytes long, and the 1 that opens it means plain PCM.
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * (bits / 8));
    Put16(out, channels * (bits / 8));
    Put16(out, bits);
    out += "data";
    // UINT32_MAX asks for the true size and so cannot itself be claimed.
    Put32(out, claimedData == UINT32_MAX ? bytes : claimedData);
    return out + std::string(bytes, '\0');
}

TEST(WavHeader, ReadsAPlayableFile) {
    WavHeader h;
    std::string problem;
    ASSERT_TRUE(WavHeader::Parse(Wav(2, 44100, 16, 44100), h, problem)) << problem;
    EXPECT_EQ(h.channels, 2);
    EXPECT_EQ(h.sampleRate, 44100);
    EXPECT_EQ(h.bitsPerSample, 16);
    // 12 bytes of RIFF/WAVE, 24 of format chunk and 8 of data chunk header.
    EXPECT_EQ(h.dataOffset, 44u);
    EXPECT_EQ(h.dataSize, 44100u * 4);
    EXPECT_DOUBLE_EQ(h.Seconds(), 1.0);
}

TEST(WavHeader, RefusesHeadersThatDescribeNoPlayableSound) {
    // The overlong claim is chosen near the 32-bit limit: 44 + 0xFFFFFFF0 wraps to 28, which would
    // seem to fit the file. The bare RIFF/WAVE case passes its length of 12 because a plain C
    // string would end at the first zero byte.
    const std::pair<std::string, std::string> cases[] = {
        {Wav(65535, 44100, 16, 1), "unusable channel count 65535"},
        {Wav(0, 44100, 16, 1), "unusable channel count 0"},
        {Wav(1, 0xFFFFFFFF, 16, 1), "unusable sample rate 4294967295"},
        {Wav(1, 0, 16, 1), "unusable sample rate 0"},
        {Wav(1, 44100, 4, 1), "unusable sample size of 4 bits"},
        {Wav(1, 44100, 16, 4, 0xFFFFFFF0), "the data chunk runs past the end of the file"},
        {std::string("RIFF\0\0\0\0WAVE", 12), "no format chunk"},
        {"not a wav", "no RIFF/WAVE header"},
    };
    for (const auto& [bytes, expected] : cases) {
        WavHeader h;
        std::string problem;
        EXPECT_FALSE(WavHeader::Parse(bytes, h, problem)) << expected;
        EXPECT_EQ(problem, expected);
    }
}

// Loading a sound reads its asset and looks that its file is there (a missing one is reported at
// once); the file's header is read, and a bad one reported, when the sound first plays.
TEST(WavHeader, AClipsFileIsLookedForAtLoadAndReadAtItsFirstPlay) {
    TestSupport::WorldFixture fixture;
    TestSupport::TempDir content;
    std::ofstream(content.File("Huge.wav"), std::ios::binary) << Wav(65535, 2000000000, 32, 1);
    std::ofstream(content.File("Huge.json")) << R"({"type": "AudioClip", "file": "Huge.wav", "length": 2})";
    std::ofstream(content.File("Half.wav"), std::ios::binary) << Wav(1, 8000, 16, 4000);
    std::ofstream(content.File("Half.json")) << R"({"type": "AudioClip", "file": "Half.wav"})";
    std::ofstream(content.File("Gone.json")) << R"({"type": "AudioClip", "file": "Gone.wav"})";
    Engine::ScopedLogCapture log;
    Engine::Resources::SetContentRoot(content.Path());
    auto* huge = Engine::Resources::Load<Engine::AudioClip>("Huge");
    auto* half = Engine::Resources::Load<Engine::AudioClip>("Half");
    auto* gone = Engine::Resources::Load<Engine::AudioClip>("Gone");
    ASSERT_TRUE(huge && half && gone);
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning),
              std::vector<std::string>{"AudioClip: Gone.wav is missing"});
    // Half.json gives no length, so it stays 0 until the header is read.
    EXPECT_EQ(half->length, 0.0f);

    auto& source = fixture.world().CreateObject("Speaker").AddComponent<Engine::AudioSource>();
    // Huge is played twice but warned about once, and playing Gone adds nothing to its warning
    // from loading.
    for (auto* clip : {huge, half, gone, huge, half}) {
        source.clip = clip;
        source.Play();
    }
    // The refused header leaves the channels unset and the length from the asset in place.
    EXPECT_EQ(huge->channels, 0);
    EXPECT_EQ(huge->length, 2.0f);
    EXPECT_EQ(half->sampleRate, 8000);
    // 4000 samples at 8000 a second.
    EXPECT_FLOAT_EQ(half->length, 0.5f);
    EXPECT_EQ(log->Texts(Engine::LogLevel::Warning),
              (std::vector<std::string>{
                  "AudioClip: Gone.wav is missing",
                  "AudioClip: Huge.wav is not a usable WAV file: unusable channel count 65535"}));
}

} // namespace
