/*
 * Sends test sound through the engine's global output stream and hands back what the effects make
 * of it. Open interleaves the caller's channels into one buffer, a decoding BASS stream draws on
 * that buffer through a callback, and Read pulls the result. Buffer, cursor and handle are shared
 * by all tests, so one stream exists at a time and Open must come before Read.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "acoustics.h"
#include "core/engine_state.h"
#include "core/files.h"
#include "core/settings.h"
#include "effects/chain.h"
#include "effects/convolution_reverb.h"

// Starts with every effect off and every value at its default, and renders sound through the real chain.
class EffectRig : public testing::Test {
public:
    using Channels = std::vector<acoustics::Signal>;

    // Opens a new stream with the enabled effects, as a track change does.
    static void Open(const Channels& input, int rate = acoustics::kSampleRate) {
        // The old stream goes first, since its callback reads through unread_ into samples_, which
        // is replaced below.
        Close();
        channels_ = input.size();
        samples_ = acoustics::Interleave(input);
        unread_ = std::as_bytes(std::span(samples_));
        g_outputStream = BASS_StreamCreate(rate, channels_, BASS_SAMPLE_FLOAT | BASS_STREAM_DECODE, Supply, nullptr);
        ApplyEnabledEffects();
    }

    // Continues where the last read ended, so settings can change between reads. For 100 frames of
    // stereo it asks for 200 floats, or 800 bytes, and a shorter answer fails the test.
    static Channels Read(std::size_t frames) {
        std::vector<float> samples(frames * channels_);
        const std::uint32_t bytes = samples.size() * sizeof(float);
        EXPECT_EQ(BASS_ChannelGetData(g_outputStream, samples.data(), bytes), bytes);
        return acoustics::Deinterleave(samples, channels_);
    }

    static Channels Render(const Channels& input, int rate = acoustics::kSampleRate) {
        Open(input, rate);
        return Read(input[0].size());
    }

    // By way of a floating-point WAV file.
    static bool LoadImpulse(const Channels& impulse) {
        const std::vector<float> samples = acoustics::Interleave(impulse);
        const std::uint32_t size = samples.size() * sizeof(float);
        const std::uint32_t count = impulse.size();
        // Eleven little-endian words, 44 bytes. The RIFF size leaves out the first 8, hence the
        // 36. Two 16-bit fields can share a word, so stereo float is 3 | 2 << 16.
        const std::uint32_t header[] = {
            Tag("RIFF"),
            size + 36,
            Tag("WAVE"),
            Tag("fmt "),
            16,
            3 | count << 16,
            acoustics::kSampleRate,
            acoustics::kSampleRate * count * 4,
            count * 4 | 32 << 16,
            Tag("data"),
            size,
        };
        std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
        return LoadImpulseFile(bytes.append(reinterpret_cast<const char*>(samples.data()), size));
    }

    static bool LoadImpulseFile(const std::string& bytes) {
        const std::wstring path = L"impulse-" + std::to_wstring(GetCurrentProcessId()) + L".wav";
        EXPECT_TRUE(WriteWholeFile(path, bytes));
        const bool loaded = GetConvolutionReverb().LoadImpulseResponse(path.c_str());
        EXPECT_TRUE(DeleteFileW(path.c_str()));
        return loaded;
    }

    static void Restore() {
        Close();
        SetReverbAlgorithm(kReverbOff);
        for (int group = 0; group < kEffectGroupCount; ++group) SetDspEffectEnabled(group, false);
        for (int id = 0; id < kEffectParameterCount; ++id) {
            SetEffectParameterValue(id, GetEffectParameterInfo(id)->default_value);
        }
        g_streamEffectEnabled = {true, false, false, false};
        g_muted = false;
    }

protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }

private:
    static std::uint32_t Tag(const char* text) { return text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24; }

    // With 10 bytes left and 8 asked for, one call returns 8 and the next returns 2 with the end
    // flag added.
    static std::uint32_t Supply(SoundHandle, void* buffer, std::uint32_t length, void*) {
        length = std::min<std::size_t>(length, unread_.size());
        std::memcpy(buffer, unread_.data(), length);
        unread_ = unread_.subspan(length);
        return length | (unread_.empty() ? BASS_STREAMPROC_END : 0);
    }

    static void Close() {
        // Effects are removed while their stream still exists. The handle becomes 0, so a second
        // Close cannot free a stale one.
        RemoveAllEffects();
        BASS_StreamFree(std::exchange(g_outputStream, 0));
    }

    static inline std::size_t channels_;
    static inline std::vector<float> samples_;
    static inline std::span<const std::byte> unread_;
};
