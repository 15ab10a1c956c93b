/*
 * Keeps the state of one channel as events arrive: controllers, pressures, pitch wheel, registered
 * parameters, the chosen patch and the keys that are held. Apply hands each event to the field or
 * helper concerned, and for most events ends by letting go of keys that nothing holds any more.
 * Bank controllers are only stored when they arrive, and take effect when a program is selected.
 * The revision tells readers that values may have changed.
 */
#include "platform/sound/midi/midi_channel.h"

namespace sound::midi {
namespace {

constexpr std::uint8_t kPedalDown = 64;

}  // namespace

MidiChannel::MidiChannel(bool drums, bool xgBanks) : drum_channel_(drums), xg_banks_(xgBanks), patch_{.drums = drums} {
    // Volume and pan are set here and not in ResetControllers, so they survive a controller reset
    // from the song.
    controllers_[kVolume] = 100;
    controllers_[kPanPosition] = 64;
    // The sound controllers, which a font's modulators may read, rest in the middle.
    for (int number = 70; number < 80; ++number) controllers_[number] = 64;
    ResetControllers();
}

void MidiChannel::Apply(const Event& event) {
    switch (event.type) {
        case EventType::kNoteOn:
            // A struck key counts as held at once. No modulator value changes, so the revision
            // stays.
            down_[event.first] = held_[event.first] = true;
            return;
        case EventType::kNoteOff:
            down_[event.first] = false;
            break;
        case EventType::kKeyPressure:
            key_pressures_[event.first] = event.second;
            break;
        case EventType::kController:
            SetController(event.first, event.second);
            break;
        case EventType::kProgram:
            SelectProgram(event.first);
            return;
        case EventType::kChannelPressure:
            pressure_ = event.first;
            break;
        case EventType::kPitchWheel:
            pitch_wheel_ = event.second << 7 | event.first;
            break;
        case EventType::kDrumChannel:
            drum_channel_ = event.first != 0;
            // The same program is selected again because the drum flag, and with the bank
            // controllers as they now stand also the bank, may come out differently.
            SelectProgram(patch_.program);
            return;
        case EventType::kReset:
        case EventType::kMasterVolume:
            return;
    }
    if (event.type != EventType::kNoteOff) ++revision_;
    // This runs after pedal events as well as releases: lifting the sustain pedal drops the keys
    // that neither a finger nor the sostenuto pedal holds. While the pedal is down, released keys
    // stay in held_.
    if (controllers_[kSustainPedal] < kPedalDown) held_ &= down_ | sostenuto_;
}

float MidiChannel::BendSemitones() const {
    // The upper 7 bits are semitones and the lower 7 are cents: 2 << 7 | 50 gives 2.5.
    return static_cast<float>(registered_[kBendRange] >> 7) + static_cast<float>(registered_[kBendRange] & 0x7F) / 100;
}

float MidiChannel::TuningCents() const {
    const int semitones = (registered_[kCoarseTuning] >> 7) - 64;
    // Both parameters rest at 0x2000. A coarse value of 66 << 7 gives 2 semitones and a fine value
    // of 0x3000 gives half of one, together 250 cents.
    return 100 * (static_cast<float>(semitones) + static_cast<float>(registered_[kFineTuning] - kCenter) / kCenter);
}

void MidiChannel::SetController(int number, std::uint8_t value) {
    const std::uint8_t previous = controllers_[number];
    controllers_[number] = value;
    if (number == kDataCoarse || number == kDataFine) {
        EnterData(number, value);
    } else if (number >= kUnregisteredFine && number <= kRegisteredCoarse) {
        // Whichever pair was touched last decides where data entry goes; after an unregistered
        // number, data is ignored.
        registered_selected_ = number >= kRegisteredFine;
    } else if (number == kSostenutoPedal) {
        if (value < kPedalDown) sostenuto_.reset();
        // Only the moment of pressing catches the keys under the fingers. Further values of 64 or
        // more do not add keys struck since.
        if (value >= kPedalDown && previous < kPedalDown) sostenuto_ = down_;
    } else if (number == kResetControllers) {
        ResetControllers();
    } else if (number == kAllSoundOff) {
        // Clearing held_ too overrides the pedals, unlike the case below, where Apply lets the
        // pedals keep their keys.
        down_ = sostenuto_ = held_ = {};
    } else if (number >= kAllNotesOff) {
        down_.reset();
    }
}

void MidiChannel::EnterData(int number, std::uint8_t value) {
    const int parameter = controllers_[kRegisteredCoarse] << 7 | controllers_[kRegisteredFine];
    // After a reset both halves are 127, which makes 16383, so data entry does nothing until a
    // song selects a parameter.
    if (!registered_selected_ || parameter >= kRegisteredCount) return;
    int& data = registered_[parameter];
    // The coarse value clears the fine one, so the fine one has to follow it: 12 and then 50 store
    // 1536 and then 1586.
    data = number == kDataCoarse ? value << 7 : (data & ~0x7F) | value;
}

// As General MIDI has it, the instrument, volume, pan and the registered parameters stay.
void MidiChannel::ResetControllers() {
    for (const int number : {kModulationWheel, kSustainPedal, kPortamento, kSostenutoPedal, kSoftPedal}) {
        controllers_[number] = 0;
    }
    for (const int number : {kExpression, kRegisteredFine, kRegisteredCoarse}) controllers_[number] = 127;
    sostenuto_.reset();
    key_pressures_ = {};
    pressure_ = 0;
    pitch_wheel_ = kCenter;
}

// GS names a variation by the coarse bank number. XG and General MIDI 2 name it by the fine one, and tell drums from
// melodic instruments by the coarse one.
void MidiChannel::SelectProgram(std::uint8_t program) {
    constexpr std::uint8_t kGm2Drums = 120, kGm2Melodic = 121, kFirstXgDrums = 126;
    const std::uint8_t coarse = controllers_[kBankCoarse];
    const bool drumBank = coarse == kGm2Drums || (xg_banks_ && coarse >= kFirstXgDrums);
    // Coarse bank 121 makes even a drum channel melodic, and a drum bank puts drums on any
    // channel.
    patch_.drums = drumBank || (drum_channel_ && coarse != kGm2Melodic);
    patch_.bank = xg_banks_ || coarse == kGm2Melodic ? controllers_[kBankFine] : coarse;
    patch_.program = program;
}

}  // namespace sound::midi
