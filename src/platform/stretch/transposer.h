#pragma once

#include <vector>

#include "platform/stretch/spectrum.h"

namespace stretch {

// Moves each peak of a spectrum to its new frequency together with the bins around it, so that a partial keeps its
// shape and level (Laroche and Dolson, "New phase-vocoder techniques for pitch-shifting", 1999).
class Transposer {
public:
    // Frequencies up to `limit`, a fraction of the sample rate, are multiplied by `ratio`. Higher ones move only as far
    // as the limit does.
    void Set(float ratio, float limit);
    // Finds the peaks of a block and where they go.
    void Plan(const Analysis& analysis);
    // For each bin, by how many bins it will move.
    const std::vector<float>& Shifts() const { return shifts_; }
    void Move(Spectrum& spectrum);

private:
    struct Region {
        int begin;
        int end;
    };

    float ShiftOfPeak(const Analysis& analysis, int peak) const;

    float ratio_ = 1;
    float limit_ = 0.5f;
    std::vector<int> peaks_;
    std::vector<Region> regions_;  // none when nothing moves
    std::vector<float> shifts_;
    Spectrum moved_;
};

}  // namespace stretch
