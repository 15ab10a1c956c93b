// Plays a track through a font, and measures the result.
#pragma once

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/sound/midi/builders.h"
#include "platform/sound/midi/song_source.h"

namespace sound::midi {

constexpr double kSilence = -90;
constexpr int kOutputRate = 48000;

inline const Message kStrike = {0, {0x90, 69, 127}};

inline TestFont FontOf(std::vector<TestZone> zones = {SampleZone()}) { return {{{0, 0, std::move(zones)}}}; }

// The song lasts at least a second and a half.
inline std::unique_ptr<MidiSource> Open(const TestFont& font, Track track, int maxVoices = 128, bool sinc = false) {
    track.push_back({std::max(1500, track.back().tick), {0xFF, 0x2F, 0}});
    return MakeSongSource(ParseSong(MidiFile({track})).value(), {OpenFont(font.Bytes()), kOutputRate, maxVoices, sinc});
}

// The left channel of all that a source has left. Times are in milliseconds.
class Heard {
public:
    explicit Heard(Source& source) {
        constexpr std::size_t kFrames = 1001;
        std::vector<float> block(2 * kFrames);
        for (ReadResult result; result.state == ReadState::kMore;) {
            result = source.Read(block.data(), kFrames);
            for (std::size_t i = 0; i < result.frames; ++i) samples_.push_back(block[2 * i]);
        }
    }
    Heard(const TestFont& font, const Track& track) : Heard(*Open(font, track)) {}

    const std::vector<float>& Samples() const { return samples_; }

    // Of the 50 ms from there, against full scale.
    double Decibels(int from) const {
        double sum = 0;
        for (const double sample : Window(from, 50)) sum += sample * sample;
        return 10 * std::log10(sum / (kOutputRate / 20) + 1e-30);
    }

    // Likewise, of a single tone, by its rising zero crossings.
    double Hertz(int from) const {
        const std::span<const float> window = Window(from, 50);
        std::vector<double> crossings;
        for (std::size_t i = 1; i < window.size(); ++i) {
            if (window[i - 1] < 0 && window[i] >= 0)
                crossings.push_back(i - window[i] / double{window[i] - window[i - 1]});
        }
        return crossings.size() < 2 ? 0 : (crossings.size() - 1) * kOutputRate / (crossings.back() - crossings.front());
    }

    // The amplitude of one tone among others, over 200 ms.
    double Amplitude(double hertz, int from) const {
        const std::span<const float> window = Window(from, 200);
        double real = 0, imaginary = 0;
        for (std::size_t i = 0; i < window.size(); ++i) {
            const double weighted = window[i] * (1 - std::cos(2 * std::numbers::pi * i / window.size()));
            real += weighted * std::cos(2 * std::numbers::pi * hertz * i / kOutputRate);
            imaginary += weighted * std::sin(2 * std::numbers::pi * hertz * i / kOutputRate);
        }
        return 2 * std::hypot(real, imaginary) / window.size();
    }

    float Peak() const {
        float peak = 0;
        for (const float sample : samples_) peak = std::max(peak, std::abs(sample));
        return peak;
    }

    // The largest step between neighbours, with silence before and after.
    float LargestStep() const {
        float largest = std::abs(samples_.back()), previous = 0;
        for (const float sample : samples_)
            largest = std::max(largest, std::abs(sample - std::exchange(previous, sample)));
        return largest;
    }

private:
    std::span<const float> Window(int from, int length) const {
        return std::span(samples_).subspan(from * kOutputRate / 1000, length * kOutputRate / 1000);
    }

    std::vector<float> samples_;
};

}  // namespace sound::midi
