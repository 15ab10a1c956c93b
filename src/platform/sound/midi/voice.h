#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/midi/block.h"
#include "platform/sound/midi/envelope.h"
#include "platform/sound/midi/filter.h"
#include "platform/sound/midi/font_index.h"
#include "platform/sound/midi/lfo.h"
#include "platform/sound/midi/oscillator.h"
#include "platform/sound/midi/performance.h"

namespace sound::midi {

// One layer of one note: a sample through a filter and an amplifier, moved by two envelopes and two LFOs. It follows
// the performance by itself, and so finds out when its key is let go or a controller moves.
class Voice {
public:
    // The performance and the sample outlive the voice, which plays one of the sample's channels.
    Voice(const Performance& performance, const Note& note, const Layer& layer, const Sample& sample,
          std::size_t channel, int rate);

    // Adds the next block to `mix`.
    void Render(Interpolation interpolation, StereoBlock& mix);
    // Moves on as if the note had been held that long.
    void Skip(double seconds);
    // Ends the voice within a few milliseconds.
    void FadeOut();

    const Note& PlayedNote() const { return note_; }
    // A voice of a group ends the voices that it is the `OffBy` of; 0 is none.
    std::int64_t Group() const { return group_; }
    std::int64_t OffBy() const { return off_by_; }
    bool HasEnded() const;
    // How much the voice would be missed.
    float Importance() const;

private:
    struct Gains {
        float left = 0;
        float right = 0;

        float Sum() const { return left + right; }
    };

    GeneratorValues ModulatedValues() const;
    void FollowPerformance();
    void TakeValues();
    void Advance(double seconds);
    double Speed(float modulationCents) const;
    void Amplify(const MonoBlock& block, float tremolo, StereoBlock& mix);

    const Performance& performance_;
    const MidiChannel& channel_;
    const Note note_;
    const int rate_;
    const GeneratorValues unmodulated_;
    const std::vector<Modulator> modulators_;
    // The note's own, unless the font fixes them.
    const int key_;
    const int velocity_;
    const std::int64_t group_;
    const std::int64_t off_by_;
    const float gain_;
    // Of a sample's two channels, the left is panned to the left and the right to the right.
    const float stereo_pan_;
    const bool follows_key_;

    // What follows from the channel's controllers.
    std::uint32_t revision_ = 0;
    GeneratorValues values_;
    float pitch_cents_ = 0;
    Gains level_;

    double root_speed_ = 0;
    float keys_from_root_ = 0;
    Oscillator oscillator_;
    Filter filter_;
    Envelope volume_envelope_;
    Envelope mod_envelope_;
    Lfo mod_lfo_;
    Lfo vibrato_;

    double age_ = 0;  // seconds
    Gains smoothed_level_;
    Gains last_gains_;
    bool fading_ = false;
    float fade_ = 1;
};

}  // namespace sound::midi
