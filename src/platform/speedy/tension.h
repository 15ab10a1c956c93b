#pragma once

#include <kiss_fft.h>

#include <array>
#include <memory>
#include <span>
#include <vector>

namespace speedy {

constexpr int kSlicesPerSecond = 100;

// Judges how much each slice of speech matters for understanding it, from its energy and from how fast its spectrum
// changes: the "audio tension" of Covell, Withgott and Slaney, "Mach1", ICASSP 1998.
class TensionMeter {
public:
    TensionMeter(int sampleRate, int channels);

    int SliceFrames() const { return slice_frames_; }
    // Takes the next slice. 0 is a pause, 1 a transition between two sounds; steady sounds lie between.
    float Measure(std::span<const float> slice);

private:
    static constexpr int kBands = 14;
    using Bands = std::array<float, kBands>;

    Bands MeasureBands(std::span<const float> slice);
    float Change(const Bands& bands, float energy) const;

    const int channels_;
    const int slice_frames_;
    std::vector<float> window_;  // over two slices
    std::vector<float> mono_;    // the last two slices
    std::vector<kiss_fft_cpx> signal_;
    std::vector<kiss_fft_cpx> spectrum_;
    std::unique_ptr<kiss_fft_state, void (*)(void*)> fft_;
    std::array<int, kBands + 1> band_edges_;  // in bins

    std::array<Bands, 2> earlier_{};  // of the last two slices, the older first
    float speech_energy_ = 0;         // of the recent loud sounds
};

}  // namespace speedy
