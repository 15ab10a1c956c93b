// Test signals, and the measurements that tell what an effect did to them. A Signal is one channel.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <span>
#include <vector>

namespace acoustics {

using Signal = std::vector<float>;
using View = std::span<const float>;

constexpr int kSampleRate = 44100;

inline std::size_t Frames(double seconds, int rate = kSampleRate) { return std::lround(seconds * rate); }

inline Signal Sine(double hertz, double seconds, double amplitude = 0.25, int rate = kSampleRate) {
    Signal signal(Frames(seconds, rate));
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] = amplitude * std::sin(2 * std::numbers::pi * hertz * i / rate);
    }
    return signal;
}

inline Signal WhiteNoise(double seconds, unsigned seed = 1, int rate = kSampleRate) {
    std::minstd_rand random(seed);
    Signal signal(Frames(seconds, rate));
    std::ranges::generate(signal, [&] { return std::uniform_real_distribution(-0.25f, 0.25f)(random); });
    return signal;
}

inline Signal Click(double seconds, int rate = kSampleRate) {
    Signal signal(Frames(seconds, rate));
    signal[0] = 1;
    return signal;
}

// Four cycles under a smooth window, about half an octave wide, then silence.
inline Signal Pip(double hertz, double seconds) {
    Signal signal = Sine(hertz, 4 / hertz, 1);
    for (std::size_t i = 0; i < signal.size(); ++i)
        signal[i] *= std::pow(std::sin(std::numbers::pi * i / signal.size()), 2);
    signal.resize(Frames(seconds));
    return signal;
}

inline std::vector<float> Interleave(const std::vector<Signal>& channels) {
    std::vector<float> samples;
    for (std::size_t i = 0; i < channels[0].size(); ++i) {
        for (const Signal& channel : channels) samples.push_back(channel[i]);
    }
    return samples;
}

inline std::vector<Signal> Deinterleave(View samples, std::size_t count) {
    std::vector<Signal> channels(count);
    for (std::size_t i = 0; i < samples.size(); ++i) channels[i % count].push_back(samples[i]);
    return channels;
}

inline View Between(View signal, double from, double to, int rate = kSampleRate) {
    return signal.subspan(Frames(from, rate), Frames(to, rate) - Frames(from, rate));
}

inline double Energy(View signal) {
    double sum = 0;
    for (const double sample : signal) sum += sample * sample;
    return sum;
}

// The mean power in dB.
inline double Level(View signal) { return 10 * std::log10(Energy(signal) / signal.size() + 1e-30); }

inline std::size_t PeakIndex(View signal) {
    return std::ranges::max_element(signal, {}, [](float sample) { return std::abs(sample); }) - signal.begin();
}

// The gain in dB at one frequency of the filter with this impulse response.
inline double GainAt(View response, double hertz, int rate = kSampleRate) {
    const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * hertz / rate);
    std::complex<double> sum, phase = 1;
    for (const double sample : response) {
        sum += sample * phase;
        phase *= step;
    }
    return 20 * std::log10(std::abs(sum));
}

// Seconds to fall by 60 dB, from the time that the energy still to come takes from -5 to -25 dB.
inline double DecayTime(View tail, int rate = kSampleRate) {
    const double total = Energy(tail);
    double left = total;
    std::size_t frames = 0;
    for (const double sample : tail) {
        left -= sample * sample;
        frames += left < total / std::pow(10, 0.5) && left > total / std::pow(10, 2.5);
    }
    return 3.0 * frames / rate;
}

// The largest second difference: tiny for a low tone, and as large as the jump for a click.
inline double Roughness(View signal) {
    double largest = 0;
    for (std::size_t i = 2; i < signal.size(); ++i) {
        largest = std::max<double>(largest, std::abs(signal[i] - 2 * signal[i - 1] + signal[i - 2]));
    }
    return largest;
}

}  // namespace acoustics
