#include "platform/sound/channels/stretcher.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace sound {
namespace {

// SoundTouch refuses higher rates, but the rate only serves it to turn milliseconds into frames.
constexpr int kHighestRate = 192000;
// Its quick search looks this far whatever the window, and then runs past its input.
constexpr double kQuickSeekFrames = 32;

auto FixedOptions(const TempoSettings& settings) {
    return std::tie(settings.anti_alias, settings.anti_alias_length, settings.quick_seek, settings.sequence_ms,
                    settings.seek_window_ms, settings.overlap_ms);
}

}  // namespace

Stretcher::Stretcher(Format format, const TempoSettings& settings)
    : format_(format), engine_(std::make_unique<soundtouch::SoundTouch>()) {
    const int rate = std::min(format.rate, kHighestRate);
    const auto scaled = [&](double ms) { return static_cast<int>(std::lround(ms * format.rate / rate)); };
    const int seekWindowMs = scaled(settings.seek_window_ms);
    const bool windowIsWide = (seekWindowMs == 0 ? 15 : seekWindowMs) * rate / 1000.0 >= kQuickSeekFrames;

    engine_->setChannels(format.channels);
    engine_->setSampleRate(rate);
    engine_->setSetting(SETTING_USE_AA_FILTER, settings.anti_alias != 0);
    engine_->setSetting(SETTING_AA_FILTER_LENGTH, static_cast<int>(settings.anti_alias_length) / 8 * 8);
    engine_->setSetting(SETTING_USE_QUICKSEEK, settings.quick_seek != 0 && windowIsWide);
    engine_->setSetting(SETTING_OVERLAP_MS, std::max(1, scaled(settings.overlap_ms)));
    engine_->setSetting(SETTING_SEQUENCE_MS, scaled(settings.sequence_ms));
    engine_->setSetting(SETTING_SEEKWINDOW_MS, seekWindowMs);
    Adopt(settings);
    engine_->clear();  // lines the output up with the input for the filter as it is now
}

Stretcher::~Stretcher() = default;

double Stretcher::Transposition(const TempoSettings& settings) const {
    return std::exp2(settings.pitch_semitones / 12.0) * settings.frequency / format_.rate;
}

bool Stretcher::CanAdopt(const TempoSettings& settings) const {
    // SoundTouch swaps its two stages where the pitch crosses its natural height, which clicks.
    const bool crosses = (Transposition(settings) > 1) != (Transposition(settings_) > 1);
    return FixedOptions(settings) == FixedOptions(settings_) && !(crosses && settings.prevent_click != 0);
}

void Stretcher::Adopt(const TempoSettings& settings) {
    settings_ = settings;
    const double tempo = 1 + settings.tempo_percent / 100.0;
    const double rate = static_cast<double>(settings.frequency) / format_.rate;
    engine_->setTempo(tempo);
    engine_->setRate(rate);
    engine_->setPitch(std::exp2(settings.pitch_semitones / 12.0));
    speed_ = tempo * rate;
}

void Stretcher::Put(const float* samples, std::size_t frames) {
    engine_->putSamples(samples, static_cast<unsigned>(frames));
}

void Stretcher::PutSilence() {
    constexpr std::size_t kFrames = 256;
    static constexpr float kSilence[kFrames * kMaxChannels] = {};
    Put(kSilence, kFrames);
}

std::size_t Stretcher::Available() const { return engine_->numSamples(); }

std::size_t Stretcher::Receive(float* samples, std::size_t frames) {
    return engine_->receiveSamples(samples, static_cast<unsigned>(frames));
}

}  // namespace sound
