/*
 * Follows a song's events without making sound. Each event first updates its channel; a struck
 * note is then recorded with a rising serial, and sound-off, master volume and reset update the
 * shared state. Comparing serials tells whether a note is still its key's latest, was cut off, or
 * came before a reset.
 */
#include "platform/sound/midi/performance.h"

#include <algorithm>
#include <iterator>

namespace sound::midi {

Performance::Performance() : last_notes_(kChannelCount * kKeyCount) { Reset(false); }

const Note* Performance::Apply(const Event& event) {
    channels_[event.channel].Apply(event);
    if (event.type == EventType::kNoteOn) {
        Note& note = last_notes_[event.channel * kKeyCount + event.first];
        // A key never struck has serial 0, which is not above reset_serial_, so its count starts
        // at 0 just as after a reset.
        const std::uint32_t repeats = note.serial > reset_serial_ ? note.repeats + 1 : 0;
        note = {++serial_,     event.channel, event.first, event.second, Channel(event.channel).CurrentPatch(),
                event.seconds, repeats};
        // The pointer leads into last_notes_, so the next strike of the same key overwrites the
        // note.
        return &note;
    }
    // This covers the channel's notes up to the newest one; later notes get higher serials and
    // sound.
    if (event.type == EventType::kController && event.first == kAllSoundOff) cut_off_serials_[event.channel] = serial_;
    // The volume is squared: 64 gives a gain of about 0.25.
    if (event.type == EventType::kMasterVolume)
        master_gain_ = static_cast<float>(event.first * event.first) / (127 * 127);
    if (event.type == EventType::kReset) Reset(event.first != 0);
    return nullptr;
}

bool Performance::IsHeld(const Note& note) const {
    return Channel(note.channel).IsHeld(note.key) &&
           last_notes_[note.channel * kKeyCount + note.key].serial == note.serial;
}

std::vector<Note> Performance::HeldNotes() const {
    std::vector<Note> notes;
    std::copy_if(last_notes_.begin(), last_notes_.end(), std::back_inserter(notes),
                 [this](const Note& note) { return note.serial != 0 && IsHeld(note); });
    std::sort(notes.begin(), notes.end(), [](const Note& a, const Note& b) { return a.serial < b.serial; });
    return notes;
}

void Performance::Reset(bool xgBanks) {
    constexpr int kDrumChannel = 9;
    channels_.assign(kChannelCount, MidiChannel(false, xgBanks));
    for (int number = kDrumChannel; number < kChannelCount; number += kChannelsPerPort) {
        channels_[number] = MidiChannel(true, xgBanks);
    }
    // Serials go on counting through a reset, so this cuts off the notes struck before it on every
    // channel and none after.
    cut_off_serials_.fill(serial_);
    reset_serial_ = serial_;
    master_gain_ = 1;
}

}  // namespace sound::midi
