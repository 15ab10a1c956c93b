/*
 * Turns an envelope's generators into stage times in seconds and works out the level from the time
 * that has passed. The constructor converts the units once; Advance then only moves time_, and
 * Level finds the stage it falls in. Release restarts the clock from the level reached, so time_
 * is measured against release_ from then on.
 */
#include "platform/sound/midi/envelope.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/midi/modulators.h"

namespace sound::midi {
namespace {

constexpr float kVolumeSpan = 1000;  // centibels from level 1 to level 0
// A quicker release is heard as a click.
constexpr double kShortestVolumeRelease = 0.016;
// Keeps the divisor in AttackProgress above zero.
constexpr double kShortestAttack = 0.001;

}  // namespace

Envelope::Envelope(const GeneratorValues& values, Generator which, int key, const EnvelopeShape& shape, float velocity)
    : is_volume_(which == kVolumeEnvelope), start_(std::clamp(shape.start, 0.0f, 1.0f)) {
    const float* own = &values[which];
    const auto seconds = [&](EnvelopeGenerator stage, float time) {
        return std::max(0.0, static_cast<double>(time) + shape.by_velocity[stage] * velocity);
    };
    // Key 60 leaves the time as it is. At 100 timecents a key, key 72 takes off 1200, which halves
    // it.
    const auto scaledByKey = [&](EnvelopeGenerator time, EnvelopeGenerator perKey) {
        return seconds(time, TimecentsToSeconds(std::clamp(own[time] + own[perKey] * static_cast<float>(60 - key),
                                                           -12000.0f, 8000.0f)));
    };
    // The shortest delay stands for none.
    delay_end_ = seconds(kDelay, TimecentsToSeconds(own[kDelay]) - TimecentsToSeconds(-12000));
    attack_end_ = delay_end_ + std::max(kShortestAttack, seconds(kAttack, TimecentsToSeconds(own[kAttack])));
    hold_end_ = attack_end_ + scaledByKey(kHold, kKeyToHold);
    decay_ = scaledByKey(kDecay, kKeyToDecay);
    release_ = std::max(seconds(kRelease, TimecentsToSeconds(own[kRelease])), is_volume_ ? kShortestVolumeRelease : 0);
    sustain_ = 1 - own[kSustain] / 1000;
    if (shape.by_velocity[kSustain] != 0) {
        // The volume's sustain is straight in decibels, and the share is one of the amplitude.
        const float share = is_volume_ ? AttenuationToGain((1 - sustain_) * kVolumeSpan) : sustain_;
        // With a sustain_ of 0.8 the volume lies 200 centibels down, a share of 0.1. Adding 0.4
        // gives 0.5, which goes back to a level of about 0.94.
        const float shaped = std::clamp(share + shape.by_velocity[kSustain] * velocity, 0.0f, 1.0f);
        sustain_ = !is_volume_ ? shaped : shaped <= 0 ? 0 : std::max(0.0f, 1 + 200 * std::log10(shaped) / kVolumeSpan);
    }
}

void Envelope::Release() {
    if (released_) return;
    // Must come before released_ is set, or Level would already take the release branch.
    released_level_ = Level();
    released_ = true;
    time_ = 0;
}

float Envelope::Level() const {
    // The slope is fixed: from 0.6 with a release_ of 2 seconds, silence comes after 1.2.
    if (released_) return std::max(0.0f, released_level_ - static_cast<float>(time_ / release_));
    if (time_ >= hold_end_) return std::max(sustain_, 1 - static_cast<float>((time_ - hold_end_) / decay_));
    if (HasPeaked()) return 1;
    const float progress = AttackProgress();
    if (!is_volume_ || progress == 0) return Convex(progress);
    // The inverse of Gain's formula, so a release in mid-attack goes on at the same loudness: an
    // amplitude of 0.1 is level 0.8.
    return std::max(0.0f, 1 + 200 * std::log10(progress) / kVolumeSpan);
}

// The attack is a straight line in amplitude.
float Envelope::Gain() const { return HasPeaked() ? AttenuationToGain((1 - Level()) * kVolumeSpan) : AttackProgress(); }

float Envelope::AttackProgress() const {
    if (IsDelaying()) return 0;
    return start_ + (1 - start_) * static_cast<float>(SecondsSinceDelay() / (attack_end_ - delay_end_));
}

}  // namespace sound::midi
