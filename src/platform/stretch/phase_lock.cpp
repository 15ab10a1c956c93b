#include "platform/stretch/phase_lock.h"

#include <cmath>
#include <limits>

namespace stretch {
namespace {

// Stretched further than this, the sounds within a block would be pushed out of it.
constexpr float kMaxSpread = 2;
// Turns for each block: too slow to be heard as a change of pitch.
constexpr float kEasing = 0.02f;
// A bin whose energy grew this many times since the block before begins a sound (12 dB).
constexpr float kOnsetRise = 16;

}  // namespace

PhaseLock::PhaseLock(int channels, int bins)
    : last_spectra_(channels, Spectrum(bins)),
      last_energy_(bins),
      last_shifts_(bins),
      rotation_(bins),
      leaders_(bins),
      origin_(bins),
      pull_from_below_(bins) {}

void PhaseLock::Rotate(const Analysis& analysis, const std::vector<float>& shifts, Spectra& rotated) {
    ChooseLeaders(analysis.energy);
    FollowLeaders(analysis, shifts);
    if (analysis.speed == 1 && std::ranges::all_of(shifts, [](float shift) { return shift == 0; })) EaseToOriginal();

    for (int bin = 0; bin < analysis.Bins(); ++bin) {
        const Complex phasor = Phasor(rotation_[bin]);
        for (std::size_t channel = 0; channel < rotated.size(); ++channel) {
            rotated[channel][bin] = analysis.now[channel][bin] * phasor;
        }
    }
    last_spectra_ = analysis.now;
    last_energy_ = analysis.energy;
    last_shifts_ = shifts;
    taken_over_ = false;
}

void PhaseLock::TakeOver(const PhaseLock& other, float energyScale) {
    const auto bins = static_cast<int>(rotation_.size());
    const auto otherBins = static_cast<int>(other.rotation_.size());
    for (int bin = 0; bin < bins; ++bin) {
        const auto otherBin = std::lround(static_cast<double>(bin) * (otherBins - 1) / (bins - 1));
        rotation_[bin] = other.rotation_[otherBin];
        last_energy_[bin] = other.last_energy_[otherBin] * energyScale;
    }
    std::ranges::fill(last_shifts_, 0.0f);
    taken_over_ = true;
}

// A chain of leaders begins in the last block and is as strong as its weakest bin. Each bin takes the strongest chain
// that reaches it, which two sweeps find. A sound that begins has no past to continue: its bins are placed in stretched
// time from the loudest of them, as all the blocks that follow will place it, so an attack stays where it was.
void PhaseLock::ChooseLeaders(const std::vector<float>& energy) {
    const auto bins = static_cast<int>(energy.size());
    int loudestNew = -1;
    for (int bin = 0; bin < bins; ++bin) {
        const bool begins = energy[bin] > kOnsetRise * last_energy_[bin];
        origin_[bin] = begins ? 0 : last_energy_[bin];
        if (begins && (loudestNew < 0 || energy[bin] > energy[loudestNew])) loudestNew = bin;
    }
    if (loudestNew >= 0) origin_[loudestNew] = std::max(last_energy_[loudestNew], std::numeric_limits<float>::min());

    const auto passOn = [&](int bin, float pull) { return std::min(std::max(pull, origin_[bin]), energy[bin]); };
    for (int bin = 1; bin < bins; ++bin) pull_from_below_[bin] = passOn(bin - 1, pull_from_below_[bin - 1]);

    float pullFromAbove = 0;
    for (int bin = bins - 1; bin >= 0; --bin) {
        if (origin_[bin] >= std::max(pull_from_below_[bin], pullFromAbove)) {
            leaders_[bin] = Leader::kPast;
        } else {
            leaders_[bin] = pull_from_below_[bin] >= pullFromAbove ? Leader::kBelow : Leader::kAbove;
        }
        pullFromAbove = passOn(bin, pullFromAbove);
    }
}

void PhaseLock::FollowLeaders(const Analysis& analysis, const std::vector<float>& shifts) {
    // The slope of the phase over frequency says when in the block a sound happens. Scaling it moves the sound to its
    // place in the stretched time, where all overlapping blocks agree on it.
    const float spread = std::min(1 / analysis.speed, kMaxSpread);
    const auto follow = [&](int bin, int leader) {
        const float slope = PhaseStep(analysis.now, leader, analysis.now, bin);
        const float distance = 1 + (shifts[bin] - shifts[leader]) * (bin - leader);  // once both have moved
        rotation_[bin] = Wrap(rotation_[leader] + slope * (spread * distance - 1));
    };

    const float turnsPerBin = analysis.TurnsPerBin();
    for (int bin = 0; bin < analysis.Bins(); ++bin) {
        if (leaders_[bin] == Leader::kBelow) follow(bin, bin - 1);
        if (leaders_[bin] != Leader::kPast) continue;
        // The input one hop ago is what must line up with the last block, as it was put out. After another window,
        // whose bins are not these, the partial's frequency tells how far it turned from the last block.
        const float mismatch = taken_over_ ? Wrap(TrueTurns(analysis, bin) * (1 - analysis.speed))
                                           : PhaseStep(analysis.earlier, bin, last_spectra_, bin);
        rotation_[bin] = Wrap(rotation_[bin] + mismatch + (last_shifts_[bin] + shifts[bin]) / 2 * turnsPerBin);
    }
    for (int bin = analysis.Bins() - 1; bin >= 0; --bin) {
        if (leaders_[bin] == Leader::kAbove) follow(bin, bin + 1);
    }
}

// With nothing to stretch or transpose, the output becomes the input again.
void PhaseLock::EaseToOriginal() {
    for (float& turns : rotation_) turns -= std::clamp(turns, -kEasing, kEasing);
}

}  // namespace stretch
