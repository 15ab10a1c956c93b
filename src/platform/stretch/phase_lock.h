#pragma once

#include <cstdint>
#include <vector>

#include "platform/stretch/spectrum.h"

namespace stretch {

// Turns the bins of each block so that it joins the output before it.
//
// A bin that was already strong continues its own phase, which keeps a tone steady. Any other is locked to a stronger
// neighbour, which keeps a partial in one piece and an attack sharp. The order is that of Prusa and Holighaus, "Phase
// vocoder done right", 2017. All channels turn alike, so the stereo image holds.
class PhaseLock {
public:
    PhaseLock(int channels, int bins);

    // `shifts` tells by how many bins each bin will be moved afterwards.
    void Rotate(const Analysis& analysis, const std::vector<float>& shifts, Spectra& rotated);
    // Goes on from where `other`, a lock for another window, left off a block ago, so that a steady partial does not
    // jump. The energy of a partial in this window is `energyScale` times what it was in the other.
    void TakeOver(const PhaseLock& other, float energyScale);

private:
    enum class Leader : std::uint8_t { kPast, kBelow, kAbove };

    void ChooseLeaders(const std::vector<float>& energy);
    void FollowLeaders(const Analysis& analysis, const std::vector<float>& shifts);
    void EaseToOriginal();

    // Of the block before.
    Spectra last_spectra_;
    std::vector<float> last_energy_;
    std::vector<float> last_shifts_;

    std::vector<float> rotation_;  // in turns
    bool taken_over_ = false;      // the blocks before were of another window
    std::vector<Leader> leaders_;
    std::vector<float> origin_;  // the strength of a chain that begins at each bin
    std::vector<float> pull_from_below_;
};

}  // namespace stretch
