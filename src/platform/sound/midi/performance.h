#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/sound/midi/midi_channel.h"
#include "platform/sound/midi/song.h"

namespace sound::midi {

struct Note {
    std::uint32_t serial = 0;  // counts the notes of a performance from 1
    std::uint8_t channel = 0;
    std::uint8_t key = 0;
    std::uint8_t velocity = 0;
    Patch patch;
    double seconds = 0;         // when it was struck
    std::uint32_t repeats = 0;  // how often its key was struck before on its channel, since the last reset
};

// The state of all channels and keys at one point of a song. Following a song here is cheap, since nothing sounds:
// that is how a seek finds the controllers and the held notes, and how samples are known before they are needed.
class Performance {
public:
    Performance();

    // Returns the note that the event strikes, if it does.
    const Note* Apply(const Event& event);

    const MidiChannel& Channel(int number) const { return channels_[number]; }
    float MasterGain() const { return master_gain_; }
    // Striking a key again lets go of its earlier note.
    bool IsHeld(const Note& note) const;
    // Whether the song has since asked for silence, without a release.
    bool IsCutOff(const Note& note) const { return note.serial <= cut_off_serials_[note.channel]; }
    // The oldest first.
    std::vector<Note> HeldNotes() const;

private:
    void Reset(bool xgBanks);

    std::vector<MidiChannel> channels_;
    std::vector<Note> last_notes_;  // of each key of each channel
    std::array<std::uint32_t, kChannelCount> cut_off_serials_{};
    std::uint32_t serial_ = 0;
    std::uint32_t reset_serial_ = 0;
    float master_gain_ = 1;
};

}  // namespace sound::midi
