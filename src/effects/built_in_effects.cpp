/*
 * Turns the user's effect parameters into the records that the sound layer's effects take. Each
 * Configure function reads the current values, converts their units where needed, and passes a
 * complete record to Write. Nothing is remembered between calls, so after a change of one
 * parameter the same function is simply called again.
 */
#include "effects/built_in_effects.h"

#include "core/settings.h"
#include "effects/parameters.h"
#include "platform/sound/effect_parameters.h"
#include "platform/sound/effects/levels.h"

namespace {

float Value(int id) { return GetEffectParameterValue(id); }

float Share(int percentId) { return Value(percentId) / 100; }

// The library gets an untyped pointer, so the compiler cannot notice a record that does not belong
// to the effect's type; each caller has to pair them correctly.
template <typename Parameters>
void Write(SoundHandle effect, const Parameters& parameters) {
    BASS_FXSetParameters(effect, &parameters);
}

// The three bands differ in centre and gain only, and share one bandwidth.
void ConfigureEqBand(SoundHandle effect, float hertz, int gainId) {
    Write(effect, sound::PeakingEqParameters{.bandwidth = 2.5f, .center = hertz, .gain = Value(gainId)});
}

}  // namespace

void ConfigureFreeverb(SoundHandle effect) {
    // A mix of 40 gives 0.6 dry and 1.2 wet.
    Write(effect, sound::FreeverbParameters{
                      .dry_mix = 1 - Share(kReverbMix),
                      .wet_mix = Share(kReverbMix) * 3,
                      .room_size = Share(kReverbRoom),
                      .damp = Share(kReverbDamp),
                  });
}

void ConfigureDx8Reverb(SoundHandle effect) {
    Write(effect, sound::Dx8ReverbParameters{
                      .reverb_mix = Value(kDx8ReverbMix),
                      .reverb_time = Value(kDx8ReverbTime),
                      .hf_ratio = Value(kDx8HfRatio),
                  });
}

// The fields left out keep the record's defaults, which describe an ordinary room.
void ConfigureI3dl2Reverb(SoundHandle effect) {
    // The room field is an integer, and braces do not allow a silent conversion from float; the
    // cast drops the fraction.
    Write(effect, sound::I3dl2ReverbParameters{
                      .room = static_cast<int>(Value(kI3dl2Room)),
                      .decay_time = Value(kI3dl2Decay),
                      .diffusion = Value(kI3dl2Diffusion),
                      .density = Value(kI3dl2Density),
                  });
}

void ConfigureEcho(SoundHandle effect) {
    // Dry and wet add up to 1: a mix of 30 gives 0.7 and 0.3. The delay is divided by 1000, so 500
    // becomes 0.5.
    Write(effect, sound::EchoParameters{
                      .dry_mix = 1 - Share(kEchoMix),
                      .wet_mix = Share(kEchoMix),
                      .feedback = Share(kEchoFeedback),
                      .delay = Value(kEchoDelay) / 1000,
                      .stereo = 1,
                  });
}

void ConfigureEqPreamp(SoundHandle effect) {
    Write(effect, sound::VolumeParameters{.volume = sound::GainFromDecibels(Value(kEqPreamp))});
}

// The band's centre comes from a setting, its gain from a parameter.
void ConfigureEqBass(SoundHandle effect) { ConfigureEqBand(effect, g_eqBassFreq, kEqBass); }

void ConfigureEqMid(SoundHandle effect) { ConfigureEqBand(effect, g_eqMidFreq, kEqMid); }

void ConfigureEqTreble(SoundHandle effect) { ConfigureEqBand(effect, g_eqTrebleFreq, kEqTreble); }

void ConfigureCompressor(SoundHandle effect) {
    Write(effect, sound::CompressorParameters{
                      .gain = Value(kCompGain),
                      .threshold = Value(kCompThreshold),
                      .ratio = Value(kCompRatio),
                      .attack = Value(kCompAttack),
                      .release = Value(kCompRelease),
                  });
}
