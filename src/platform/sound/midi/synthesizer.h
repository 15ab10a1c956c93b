#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "platform/sound/midi/block.h"
#include "platform/sound/midi/limiter.h"
#include "platform/sound/midi/performance.h"
#include "platform/sound/midi/sample_bank.h"
#include "platform/sound/midi/voice.h"

namespace sound::midi {

struct SynthesizerConfig {
    int rate = 44100;
    std::size_t max_voices = 128;
    Interpolation interpolation = Interpolation::kCubic;
};

// Plays a song from one point onwards, block by block. To play from elsewhere, make another.
class Synthesizer {
public:
    // Starts with the controllers and the held notes that the song has at `startFrame`. The song and the samples
    // outlive the synthesizer.
    Synthesizer(const Song& song, SampleBank& samples, const SynthesizerConfig& config, std::int64_t startFrame);
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    StereoBlock Render() { return limiter_.Process(MixVoices()); }

private:
    void CatchUp(double seconds);
    StereoBlock MixVoices();
    // `age` is how many seconds ago the note was struck.
    void Strike(const Note& note, double age);
    void StrikeLayers(const Note& note, Trigger trigger, double age);
    void StrikeReleased();
    void EndGroups(const Voice& successor);
    bool MakeRoom(const Note& note);

    const Song& song_;
    SampleBank& samples_;
    const SynthesizerConfig config_;

    std::int64_t frame_;  // of the next block to be mixed
    std::size_t next_event_ = 0;
    Performance performance_;
    std::list<Voice> voices_;  // the oldest first
    // Voices that have given up their place and are ending without a click.
    std::list<Voice> fading_voices_;
    // Struck notes of which the font has layers to sound at their release.
    std::vector<Note> awaiting_release_;
    Limiter limiter_;
};

}  // namespace sound::midi
