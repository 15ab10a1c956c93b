#pragma once

#include "platform/sound/midi/font_index.h"
#include "platform/sound/midi/generators.h"

namespace sound::midi {

// Delay, attack, hold, decay, sustain and release. The level runs from 0 to 1; decay and release are straight lines,
// which for the volume envelope means straight in decibels.
class Envelope {
public:
    // `which` is kVolumeEnvelope or kModEnvelope; `velocity` runs from 0 to 1, for the shape.
    Envelope(const GeneratorValues& values, Generator which, int key, const EnvelopeShape& shape = {},
             float velocity = 0);

    void Advance(double seconds) { time_ += seconds; }
    // Does nothing the second time.
    void Release();

    float Level() const;
    // The level of a volume envelope as a factor.
    float Gain() const;
    bool IsReleased() const { return released_; }
    bool IsDelaying() const { return !released_ && time_ <= delay_end_; }
    // Of an envelope that has not been released.
    double SecondsSinceDelay() const { return IsDelaying() ? 0 : time_ - delay_end_; }
    bool HasPeaked() const { return released_ || time_ >= attack_end_; }

private:
    float AttackProgress() const;

    bool is_volume_;
    // In seconds from the note's start.
    double delay_end_;
    double attack_end_;
    double hold_end_;
    // Seconds for a fall from 1 to 0.
    double decay_;
    double release_;
    float sustain_;
    float start_;  // of the attack, as a share of the peak

    double time_ = 0;  // from the note's start, then from its release
    bool released_ = false;
    float released_level_ = 0;
};

}  // namespace sound::midi
