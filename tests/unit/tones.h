// Chords and the exact measurement of their notes, for the tests of whatever changes speed or pitch.
#pragma once

#include "acoustics.h"

namespace acoustics {

constexpr double kTurn = 2 * std::numbers::pi;

// Each note has the same amplitude.
inline Signal Chord(const std::vector<double>& notesHz, double amplitude, double seconds, double phase = 0) {
    Signal signal(Frames(seconds));
    for (const double hz : notesHz) {
        const std::complex<double> step = std::polar(1.0, kTurn * hz / kSampleRate);
        std::complex<double> value = std::polar(amplitude, phase);
        for (float& sample : signal) {
            sample += static_cast<float>(value.imag());
            value *= step;
        }
    }
    return signal;
}

inline double Decibels(double amplitudeRatio) { return 20 * std::log10(amplitudeRatio); }

struct Tone {
    double cents;  // off the frequency looked for
    double amplitude;
    double phase;
};

// The tone near `hz` in the middle 0.4 seconds of the signal. One that is over 1 Hz off is measured too weak.
inline Tone MeasureTone(View signal, double hz) {
    constexpr int kWindow = 16384;
    constexpr int kLag = 1024;
    const auto correlate = [&](std::size_t begin) {
        const std::complex<double> step = std::polar(1.0, -kTurn * hz / kSampleRate);
        const std::complex<double> windowStep = std::polar(1.0, kTurn / kWindow);
        std::complex<double> sum, probe = std::polar(1.0, -kTurn * hz * begin / kSampleRate), window = 1;
        for (const double sample : signal.subspan(begin, kWindow)) {
            sum += sample * (1 - window.real()) * probe;
            probe *= step;
            window *= windowStep;
        }
        return sum * (2.0 / kWindow);
    };
    const std::size_t begin = (signal.size() - kWindow - kLag) / 2;
    const std::complex<double> first = correlate(begin);
    const double offsetHz = std::arg(correlate(begin + kLag) / first) / kTurn * kSampleRate / kLag;
    return {1200 * std::log2(1 + offsetHz / hz), std::abs(first), std::arg(first)};
}

}  // namespace acoustics
