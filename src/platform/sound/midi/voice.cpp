/*
 * Renders one voice block by block. Construction gathers what stays fixed for the note, and
 * TakeValues derives pitch, level and LFO settings from the channel's controllers, again whenever
 * the channel's revision changes. Render checks the performance, moves the clocks on, then sends
 * the sample through oscillator, filter and Amplify into the mix. The gains that Amplify reached
 * last are kept, because the next ramp, FadeOut and Importance all start from them.
 */
#include "platform/sound/midi/voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound::midi {
namespace {

// Drum tracks often end a note in the tick in which they strike it.
constexpr double kShortestNoteSeconds = 0.01;
constexpr double kFadeSeconds = 0.005;
// Controllers move in steps, which would be heard as such.
constexpr double kLevelSmoothingSeconds = 0.004;
// Of the volume envelope: 90 dB down.
constexpr float kInaudibleLevel = 0.1f;
// In sample frames per output frame.
constexpr double kMaxSpeed = 1024;

// A value outside 0 to 127, such as -1, means that the font fixes nothing, and the played one
// stands.
int FixedOr(float fixed, int played) { return fixed >= 0 && fixed < 128 ? static_cast<int>(fixed) : played; }

// The index's, unless the sample's file or the region knows better.
SampleHeader HeardHeader(const Layer& layer, const Sample& sample) {
    SampleHeader header = layer.sample;
    // A rate of 0 means that the sample brings no header of its own, so its loop points are
    // ignored too.
    if (sample.rate != 0) {
        header.rate = sample.rate;
        header.loop_start = sample.loop_start;
        header.loop_end = sample.loop_end;
    }
    const RegionRules& rules = layer.instrument_zone.rules;
    header.loop_start = rules.loop_start.value_or(header.loop_start);
    header.loop_end = rules.loop_end.value_or(header.loop_end);
    return header;
}

// In the units of the pan generator, -500 to 500. A width of 0 puts both channels in the middle,
// and a negative one swaps them.
float StereoPan(const Sample& sample, std::size_t channel, float width) {
    if (sample.channels.size() != 2) return 0;
    return (channel == 0 ? -500 : 500) * width;
}

// A curve that is not empty needs an entry for all 128 velocities.
float VelocityGain(const RegionRules& rules, int velocity) {
    return rules.velocity_curve.empty() ? 1 : rules.velocity_curve[std::clamp(velocity, 0, 127)];
}

}  // namespace

// Members are initialised in the order of their declaration, and several read earlier ones:
// ModulatedValues needs the channel, key, velocity and modulators, and the oscillator and
// envelopes need `values_`. Keep that order in the header. A 22050 Hz sample without correction,
// played at 44100 Hz, gets a root speed of 0.5.
Voice::Voice(const Performance& performance, const Note& note, const Layer& layer, const Sample& sample,
             std::size_t channel, int rate)
    : performance_(performance),
      channel_(performance.Channel(note.channel)),
      note_(note),
      rate_(rate),
      unmodulated_(layer.Values()),
      modulators_(layer.Modulators()),
      key_(FixedOr(unmodulated_[kFixedKey], note.key)),
      velocity_(FixedOr(unmodulated_[kFixedVelocity], note.velocity)),
      group_(layer.instrument_zone.rules.group.value_or(static_cast<std::int64_t>(unmodulated_[kExclusiveClass]))),
      off_by_(layer.instrument_zone.rules.off_by.value_or(group_)),
      gain_(layer.instrument_zone.rules.gain * VelocityGain(layer.instrument_zone.rules, velocity_)),
      stereo_pan_(StereoPan(sample, channel, layer.instrument_zone.rules.width)),
      follows_key_(!layer.instrument_zone.rules.one_shot),
      values_(ModulatedValues()),
      root_speed_(static_cast<double>(HeardHeader(layer, sample).rate) / rate *
                  CentsToRatio(static_cast<float>(layer.sample.correction_cents))),
      keys_from_root_(static_cast<float>(key_ - FixedOr(unmodulated_[kRootKey], layer.sample.root_key))),
      oscillator_(sample.channels[channel], HeardHeader(layer, sample), values_, layer.instrument_zone.rules),
      filter_(layer.instrument_zone.rules.filter),
      volume_envelope_(values_, kVolumeEnvelope, key_, layer.instrument_zone.rules.volume_envelope,
                       static_cast<float>(velocity_) / 127),
      mod_envelope_(values_, kModEnvelope, key_, layer.instrument_zone.rules.mod_envelope,
                    static_cast<float>(velocity_) / 127) {
    mod_lfo_.Fade(layer.instrument_zone.rules.mod_lfo_fade);
    vibrato_.Fade(layer.instrument_zone.rules.vibrato_fade);
    // Must come before the first Skip or Render, since both read the pitch that is set here.
    TakeValues();
}

// Key and controllers are checked first, so that a change is heard in this block. Time then moves
// to the block's end, which is the point that the gain ramp in Amplify aims for. During the
// envelope's delay the LFOs and the age run on, but the oscillator stays where it is.
void Voice::Render(Interpolation interpolation, StereoBlock& mix) {
    FollowPerformance();
    Advance(static_cast<double>(kBlockFrames) / rate_);
    // The sample waits for the end of the envelope's delay.
    if (volume_envelope_.IsDelaying()) return;

    const float envelope = mod_envelope_.Level();
    const float lfo = mod_lfo_.Value();
    const float cents = envelope * values_[kModEnvelopeToPitch] + lfo * values_[kModLfoToPitch] +
                        vibrato_.Value() * values_[kVibratoToPitch];
    const float cutoff =
        values_[kFilterCutoff] + envelope * values_[kModEnvelopeToCutoff] + lfo * values_[kModLfoToCutoff];

    MonoBlock block;
    oscillator_.Render(Speed(cents), interpolation, block);
    filter_.Tune(cutoff, values_[kFilterResonance], rate_);
    filter_.Process(block);
    // Tremolo may take back the voice's attenuation, but never lift it over full scale.
    Amplify(block, AttenuationToGain(-std::min(lfo * values_[kModLfoToVolume], values_[kAttenuation])), mix);
}

// The oscillator jumps by the time since the delay, at the speed without envelope or LFO: at speed
// 0.5, a rate of 44100 and 2 seconds, by 44100 sample frames.
void Voice::Skip(double seconds) {
    Advance(seconds);
    oscillator_.Skip(Speed(0) * rate_ * volume_envelope_.SecondsSinceDelay());
}

void Voice::FadeOut() {
    fading_ = true;
    // What was silent in the last block, or has never been rendered, can stop at once without a
    // click. MakeRoom then finds it ended and erases it.
    if (last_gains_.Sum() == 0) fade_ = 0;
}

// The level counts only after the peak, because an attack also begins below the inaudible level.
bool Voice::HasEnded() const {
    return fade_ == 0 || oscillator_.HasEnded() ||
           (volume_envelope_.HasPeaked() && volume_envelope_.Level() < kInaudibleLevel);
}

float Voice::Importance() const {
    if (fading_) return 0;
    // Until the peak, or while nothing has been heard, the level that the voice is heading for
    // stands in for the one it has.
    const float loudness = volume_envelope_.HasPeaked() && last_gains_.Sum() > 0 ? last_gains_.Sum() : level_.Sum();
    // A drum is let go at once and is meant to ring on.
    const bool dying = volume_envelope_.IsReleased() && !note_.patch.drums;
    // Most samples die away by themselves, so of two equal voices the older one goes.
    return loudness * (dying ? 0.01f : 1) / static_cast<float>(1 + age_);
}

GeneratorValues Voice::ModulatedValues() const {
    // Starts from the unmodulated values each time, so that modulation does not pile up from one
    // controller change to the next.
    GeneratorValues values = unmodulated_;
    ApplyModulators(modulators_, {channel_, key_, velocity_}, values);
    ClampToRanges(values);
    return values;
}

void Voice::FollowPerformance() {
    if (performance_.IsCutOff(note_)) FadeOut();
    // A fading voice takes no more notice of its key or the controllers.
    if (fading_) return;
    // A key let go too early is noticed again in a later block, once the voice is old enough. The
    // condition then stays true, so the three Release calls are repeated block after block and
    // must bear that.
    if (follows_key_ && age_ >= kShortestNoteSeconds && !performance_.IsHeld(note_)) {
        volume_envelope_.Release();
        mod_envelope_.Release();
        oscillator_.Release();
    }
    if (revision_ != channel_.Revision()) {
        values_ = ModulatedValues();
        TakeValues();
    }
}

void Voice::TakeValues() {
    revision_ = channel_.Revision();
    // Key 64 over root 60, at a scale tuning of 100, gives 400 cents, and a coarse tune of 1 adds
    // 100.
    pitch_cents_ = keys_from_root_ * values_[kScaleTuning] + 100 * values_[kCoarseTune] + values_[kFineTune] +
                   channel_.TuningCents();
    // With the pan at 500, a left channel at -500 comes to 500 * 2 - 500 = 500, and the right one
    // is clamped to 500.
    const float gain = gain_ * AttenuationToGain(values_[kAttenuation]);
    // A stereo sample keeps its width, and the whole of it moves with the pan: at either end, both channels are there.
    const float pan = std::clamp(values_[kPan] * (1 + std::abs(stereo_pan_) / 500) + stereo_pan_, -500.0f, 500.0f);
    // Maps -500 to 500 onto a quarter circle, so the power stays equal: the middle gives both
    // sides about 0.707. Rounded to float, the right end lies just past the quarter, where the
    // cosine dips below zero; hence the max.
    const float angle = (pan + 500) / 1000 * std::numbers::pi_v<float> / 2;
    level_ = {gain * std::max(0.0f, std::cos(angle)), gain * std::sin(angle)};
    mod_lfo_.Tune(values_[kModLfoDelay], values_[kModLfoFrequency]);
    vibrato_.Tune(values_[kVibratoDelay], values_[kVibratoFrequency]);
}

void Voice::Advance(double seconds) {
    age_ += seconds;
    volume_envelope_.Advance(seconds);
    mod_envelope_.Advance(seconds);
    mod_lfo_.Advance(seconds);
    vibrato_.Advance(seconds);
    // A millisecond takes 0.2 off the fade. The max makes it end at exactly 0, which HasEnded
    // compares with.
    if (fading_) fade_ = std::max(0.0f, fade_ - static_cast<float>(seconds / kFadeSeconds));
}

// An octave of 1200 cents doubles the speed.
double Voice::Speed(float modulationCents) const {
    return std::min(kMaxSpeed, root_speed_ * CentsToRatio(pitch_cents_ + modulationCents));
}

void Voice::Amplify(const MonoBlock& block, float tremolo, StereoBlock& mix) {
    const bool silent = last_gains_.Sum() == 0;
    // From silence the level is taken at once, as the ramp starts at zero anyway. Otherwise a
    // block as long as a quarter of the smoothing time covers a quarter of the distance.
    const float share = silent ? 1 : std::min(1.0f, static_cast<float>(kBlockFrames / kLevelSmoothingSeconds / rate_));
    const auto approach = [&](float& smoothed, float level) {
        // The master gain is read for each block, so it needs no new revision. The last tiny
        // distance is taken whole, or the level would creep towards its goal without end.
        const float distance = level * performance_.MasterGain() - smoothed;
        smoothed += std::abs(distance) < 1e-6f ? distance : distance * share;
    };
    approach(smoothed_level_.left, level_.left);
    approach(smoothed_level_.right, level_.right);

    const float gain = volume_envelope_.Gain() * tremolo * fade_;
    const Gains gains{smoothed_level_.left * gain, smoothed_level_.right * gain};
    MixRamped(block, last_gains_.left, gains.left, mix.left);
    MixRamped(block, last_gains_.right, gains.right, mix.right);
    // The next block's ramp has to start where this one ended, or there would be a click at the
    // border.
    last_gains_ = gains;
}

}  // namespace sound::midi
