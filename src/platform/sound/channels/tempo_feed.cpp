/*
 * Gives out a decoding channel's sound at a changed tempo, pitch or frequency, through a
 * stretcher, or straight from the window while the settings are neutral. Read first lets
 * FollowSettings bring in the wanted settings, then has Produce make frames, and blends the
 * remains of the previous run over them. consumed_ is the next source frame to feed in, position_
 * the source place of the next frame to give out; a stretcher holds what lies between. mutex_
 * guards wanted_ alone, so Read and Seek must not overlap.
 */
#include "platform/sound/channels/tempo_feed.h"

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

constexpr double kCrossFadeSeconds = 0.01;
// How far from its nominal position a stretcher's sound is looked for in the source.
constexpr double kMatchSeconds = 0.03;
constexpr std::size_t kPutFrames = 512;

struct TempoAttribute {
    std::uint32_t id;
    float TempoSettings::*field;
    float lowest;
    float highest;
};

constexpr TempoAttribute kAttributes[] = {
    {BASS_ATTRIB_TEMPO, &TempoSettings::tempo_percent, -95, 1000},
    {BASS_ATTRIB_TEMPO_PITCH, &TempoSettings::pitch_semitones, -36, 36},
    {BASS_ATTRIB_TEMPO_FREQ, &TempoSettings::frequency, 0.125f, 8},  // times the source's rate
    {BASS_ATTRIB_TEMPO_OPTION_USE_AA_FILTER, &TempoSettings::anti_alias, 0, 1},
    {BASS_ATTRIB_TEMPO_OPTION_AA_FILTER_LENGTH, &TempoSettings::anti_alias_length, 8, 128},
    {BASS_ATTRIB_TEMPO_OPTION_USE_QUICKALGO, &TempoSettings::quick_seek, 0, 1},
    {BASS_ATTRIB_TEMPO_OPTION_SEQUENCE_MS, &TempoSettings::sequence_ms, 0, 500},
    {BASS_ATTRIB_TEMPO_OPTION_SEEKWINDOW_MS, &TempoSettings::seek_window_ms, 0, 200},
    {BASS_ATTRIB_TEMPO_OPTION_OVERLAP_MS, &TempoSettings::overlap_ms, 0, 100},
    {BASS_ATTRIB_TEMPO_OPTION_PREVENT_CLICK, &TempoSettings::prevent_click, 0, 1},
};

const TempoAttribute* FindAttribute(std::uint32_t id) {
    const auto* row = std::ranges::find(kAttributes, id, &TempoAttribute::id);
    return row == std::end(kAttributes) ? nullptr : row;
}

std::size_t FramesBeforeSilence(const float* samples, std::size_t frames, std::size_t channels) {
    std::size_t count = frames * channels;
    while (count > 0 && samples[count - 1] == 0) --count;
    // Rounds up to a whole frame: in stereo, a last non-zero sample at index 6 leaves a count of 7
    // and so 4 frames.
    return (count + channels - 1) / channels;
}

}  // namespace

TempoFeed::TempoFeed(std::shared_ptr<DecodingChannel> source)
    : source_(std::move(source)), format_(source_->Identity().format), window_(source_) {
    // Has to be set before StartAt, which would otherwise find the settings not neutral and create
    // a stretcher.
    wanted_.frequency = static_cast<float>(format_.rate);
    StartAt(window_.End(), wanted_);
}

std::optional<float> TempoFeed::Attribute(std::uint32_t attribute) const {
    const TempoAttribute* row = FindAttribute(attribute);
    return row ? WantedSettings().*row->field : source_->Attribute(attribute);
}

bool TempoFeed::SetAttribute(std::uint32_t attribute, float value) {
    const TempoAttribute* row = FindAttribute(attribute);
    // For a source at 44100 Hz the limits become 5512.5 and 352800 Hz.
    const float unit = attribute == BASS_ATTRIB_TEMPO_FREQ ? static_cast<float>(format_.rate) : 1;
    if (!row || value < row->lowest * unit || value > row->highest * unit) return false;
    std::lock_guard guard(mutex_);
    // Takes effect in a later Read, when FollowSettings compares it with settings_.
    wanted_.*row->field = value;
    return true;
}

TempoSettings TempoFeed::WantedSettings() const {
    std::lock_guard guard(mutex_);
    return wanted_;
}

// Steps up and down again may leave a rounding error where the user means 0.
bool TempoFeed::IsNeutral(const TempoSettings& settings) const {
    constexpr float kNothing = 1e-4f;
    return std::abs(settings.tempo_percent) < kNothing && std::abs(settings.pitch_semitones) < kNothing &&
           settings.frequency == static_cast<float>(format_.rate);
}

bool TempoFeed::Seek(std::int64_t frame) {
    if (!source_->Seek(frame)) return false;
    // Comes after the source's seek, since the window restarts from wherever the source stands.
    window_.Reset();
    // Emptying this also calls off a fade in progress, whatever faded_ holds.
    outgoing_.clear();
    sounding_ = false;
    StartAt(frame, WantedSettings());
    return true;
}

Piece TempoFeed::Read(float* samples, std::size_t frames) {
    FollowSettings();
    Piece piece = Produce(samples, frames);
    if (piece.frames == 0) return piece;
    sounding_ = true;
    CrossFade(samples, piece.frames);
    piece.new_tags = window_.TakeTags(std::llround(piece.position));
    // Keeps what may be needed again: input not yet fed, and the stretch behind position_ that
    // Splice searches. At 48000 Hz that is 1440 frames, so with position_ at 100000 and consumed_
    // at 104000 the limit is 98560.
    window_.ForgetBefore(std::min(consumed_, static_cast<std::int64_t>(position_ - kMatchSeconds * format_.rate)));
    return piece;
}

void TempoFeed::FollowSettings() {
    const TempoSettings wanted = WantedSettings();
    // A change waits while a fade is on, because Splice would overwrite the samples still being
    // faded out.
    if (wanted == settings_ || faded_ < outgoing_.size()) return;
    if (!sounding_) {
        // Nothing has been heard since the start or the last seek, so no fade is needed. Going
        // back to position_ feeds the new run whatever the old stretcher had swallowed.
        StartAt(std::min<std::int64_t>(std::llround(position_), window_.End()), wanted);
    } else if (!stretcher_ && IsNeutral(wanted)) {
        // Without a stretcher, the other options make no difference to the sound.
        settings_ = wanted;
    } else if (!stretcher_ || IsNeutral(wanted) || !stretcher_->CanAdopt(wanted)) {
        Splice(wanted);
    } else if (stretcher_->Available() == 0) {
        // Only now, so that every frame is counted at the speed at which it was made.
        stretcher_->Adopt(wanted);
        // Until the stretcher has been emptied, settings_ keeps its old value, so the next Read
        // tries again.
        settings_ = wanted;
    }
}

// Runs on a little as before, for the cross-fade, and starts afresh where the source sounds most like that.
void TempoFeed::Splice(const TempoSettings& settings) {
    // Noted before Produce moves position_: the new run has to start where the run-on starts, so
    // that the fade overlaps the same sound.
    const std::int64_t nominal = std::llround(position_);
    const auto fadeFrames = static_cast<std::size_t>(kCrossFadeSeconds * format_.rate);
    outgoing_.resize(fadeFrames * format_.channels);
    std::size_t made = 0;
    for (ReadState state = ReadState::kMore; made < fadeFrames && state == ReadState::kMore;) {
        const Piece piece = Produce(outgoing_.data() + made * format_.channels, fadeFrames - made);
        made += piece.frames;
        state = piece.state;
    }
    // If the source starves or ends early the fade is shorter, and with nothing made there is
    // none.
    outgoing_.resize(made * format_.channels);
    faded_ = 0;
    // Sound straight from the source is exactly at its position and needs no search. For a
    // stretcher at 44100 Hz the reach is 1323 frames either way. This must be read before StartAt
    // discards the stretcher.
    const auto reach = stretcher_ ? static_cast<std::int64_t>(kMatchSeconds * format_.rate) : 0;
    StartAt(window_.BestMatch(outgoing_, nominal, reach), settings);
}

// The window must still hold `frame`, or end there, because reading resumes from it. Whatever the
// old stretcher had buffered is lost.
void TempoFeed::StartAt(std::int64_t frame, const TempoSettings& settings) {
    settings_ = settings;
    consumed_ = frame;
    position_ = static_cast<double>(frame);
    stretcher_.reset();
    if (!IsNeutral(settings)) stretcher_.emplace(format_, settings);
}

Piece TempoFeed::Produce(float* samples, std::size_t frames) {
    const Piece piece = stretcher_ ? Stretch(samples, frames) : PassThrough(samples, frames);
    position_ = piece.EndPosition();
    return piece;
}

Piece TempoFeed::PassThrough(float* samples, std::size_t frames) {
    const auto input = window_.From(consumed_, frames);
    std::ranges::copy(input, samples);
    Piece piece{.frames = input.size() / format_.channels, .position = position_};
    consumed_ += piece.frames;
    // A request met in full does not report the end, even at the source's last frame; the next,
    // short read does.
    if (piece.frames < frames) piece.state = window_.SourceEnded() ? ReadState::kEnded : ReadState::kStarved;
    return piece;
}

Piece TempoFeed::Stretch(float* samples, std::size_t frames) {
    Piece piece{.position = position_, .step = stretcher_->Speed()};
    // A stretcher may swallow several inputs before it gives anything out, so it is fed until it
    // does.
    while (stretcher_->Available() == 0) {
        if (const auto input = window_.From(consumed_, kPutFrames); !input.empty()) {
            stretcher_->Put(input.data(), input.size() / format_.channels);
            consumed_ += input.size() / format_.channels;
        } else if (window_.SourceEnded()) {
            // Pushes out the last real frames still inside. consumed_ stays put, since this is not
            // the source's.
            stretcher_->PutSilence();
        } else {
            // What has been fed so far stays in the stretcher, and the next Read carries on from
            // there.
            piece.state = ReadState::kStarved;
            return piece;
        }
    }
    piece.frames = stretcher_->Receive(samples, frames);
    if (!window_.SourceEnded()) return piece;

    // The stream lasts its nominal length, and longer if the stretcher is still giving up the source's last frames.
    const double left = std::max(0.0, static_cast<double>(window_.End()) - position_);
    const auto owed = static_cast<std::size_t>(std::ceil(left / piece.step));
    // With 1000 source frames left at a step of 2, 500 are owed. Of 512 received, 500 are kept if
    // the sound stops at 480, but 510 if it lasts until then.
    const std::size_t kept = std::max(owed, FramesBeforeSilence(samples, piece.frames, format_.channels));
    if (kept < piece.frames) {
        piece.frames = kept;
        piece.state = ReadState::kEnded;
    }
    // Keeps the position from running past the source's end: 400 frames with 300 left get a step
    // of 0.75 instead of 1.
    if (piece.frames > 0) piece.step = std::min(piece.step, left / static_cast<double>(piece.frames));
    return piece;
}

void TempoFeed::CrossFade(float* samples, std::size_t frames) {
    const std::size_t channels = format_.channels;
    const auto fadeFrames = static_cast<float>(outgoing_.size() / channels);
    // faded_ counts samples and outlives the call, so one fade can spread over several reads.
    for (std::size_t i = 0; i < frames * channels && faded_ < outgoing_.size(); ++i, ++faded_) {
        // Dividing by the channels first gives all samples of a frame the same weight. At a
        // progress of 0.25 the new sound has 0.0625 * 2.5, about 0.16, and at 0.5 it has half.
        const float progress = static_cast<float>(faded_ / channels) / fadeFrames;
        // Slow at first, which hides the stretcher's filter settling.
        samples[i] = std::lerp(outgoing_[faded_], samples[i], progress * progress * (3 - 2 * progress));
    }
}

}  // namespace sound
