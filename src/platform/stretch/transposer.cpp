#include "platform/stretch/transposer.h"

#include <array>

namespace stretch {
namespace {

// A peak towers over two bins on each side, which the side lobes of a partial do not.
bool IsPeak(const std::vector<float>& energy, int bin) {
    const int last = static_cast<int>(energy.size()) - 1;
    const auto at = [&](int other) { return other < 0 || other > last ? 0 : energy[other]; };
    return energy[bin] > std::max(at(bin - 1), at(bin - 2)) && energy[bin] >= std::max(at(bin + 1), at(bin + 2));
}

// Lagrange's weights for spreading a value that falls `x` behind the second of four bins.
std::array<float, 4> SpreadWeights(float x) {
    return {-x * (x - 1) * (x - 2) / 6, (x + 1) * (x - 1) * (x - 2) / 2, -(x + 1) * x * (x - 2) / 2,
            (x + 1) * x * (x - 1) / 6};
}

}  // namespace

void Transposer::Set(float ratio, float limit) {
    ratio_ = ratio;
    limit_ = limit;
}

void Transposer::Plan(const Analysis& analysis) {
    const std::vector<float>& energy = analysis.energy;
    shifts_.assign(energy.size(), 0);
    regions_.clear();
    if (ratio_ == 1) return;

    peaks_.clear();
    for (int bin = 0; bin < analysis.Bins(); ++bin) {
        if (IsPeak(energy, bin)) peaks_.push_back(bin);
    }
    int begin = 0;
    for (std::size_t i = 0; i < peaks_.size(); ++i) {
        const auto valley = i + 1 < peaks_.size()
                                ? std::min_element(&energy[peaks_[i]] + 1, &energy[peaks_[i + 1]]) - energy.data()
                                : analysis.Bins();
        const auto end = static_cast<int>(valley);
        std::fill(shifts_.begin() + begin, shifts_.begin() + end, ShiftOfPeak(analysis, peaks_[i]));
        regions_.push_back({begin, end});
        begin = end;
    }
}

float Transposer::ShiftOfPeak(const Analysis& analysis, int peak) const {
    // How far the peak turned during the hop tells its frequency to a small fraction of a bin.
    const float frequency = TrueTurns(analysis, peak) / analysis.TurnsPerBin();
    return std::min(frequency, limit_ * 2 * (analysis.Bins() - 1)) * (ratio_ - 1);
}

void Transposer::Move(Spectrum& spectrum) {
    if (regions_.empty()) return;
    const auto bins = static_cast<int>(spectrum.size());
    moved_.assign(bins, 0);
    for (const Region& region : regions_) {
        const float shift = shifts_[region.begin];
        const int whole = static_cast<int>(shift + bins) - bins;  // rounds down
        const std::array<float, 4> weights = SpreadWeights(shift - whole);
        for (int tap = 0; tap < 4; ++tap) {
            const int offset = whole + tap - 1;
            const int end = std::min(region.end, bins - offset);
            for (int bin = std::max(region.begin, -offset); bin < end; ++bin) {
                moved_[bin + offset] += spectrum[bin] * weights[tap];
            }
        }
    }
    spectrum.swap(moved_);
}

}  // namespace stretch
