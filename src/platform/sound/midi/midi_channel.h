#pragma once

#include <array>
#include <bitset>
#include <cstdint>

#include "platform/sound/midi/song.h"

namespace sound::midi {

constexpr int kKeyCount = 128;

enum Controller : std::uint8_t {
    kBankCoarse = 0,
    kModulationWheel = 1,
    kDataCoarse = 6,
    kVolume = 7,
    kPanPosition = 10,
    kExpression = 11,
    kBankFine = 32,
    kDataFine = 38,
    kSustainPedal = 64,
    kPortamento = 65,
    kSostenutoPedal = 66,
    kSoftPedal = 67,
    kUnregisteredFine = 98,
    kUnregisteredCoarse = 99,
    kRegisteredFine = 100,
    kRegisteredCoarse = 101,
    kAllSoundOff = 120,
    kResetControllers = 121,
    kAllNotesOff = 123,  // the mode changes that follow it end the notes too
};

// The instrument that a song asks for; the font decides what comes closest.
struct Patch {
    bool drums = false;
    std::uint8_t bank = 0;
    std::uint8_t program = 0;
};

// What a song's events have made of one channel. It makes no sound: voices look at it.
class MidiChannel {
public:
    MidiChannel(bool drums, bool xgBanks);

    void Apply(const Event& event);

    const Patch& CurrentPatch() const { return patch_; }
    // By a finger or by a pedal.
    bool IsHeld(int key) const { return held_[key]; }

    // Changes whenever one of the values below may have.
    std::uint32_t Revision() const { return revision_; }
    int ControllerValue(int number) const { return controllers_[number]; }
    int KeyPressure(int key) const { return key_pressures_[key]; }
    int Pressure() const { return pressure_; }
    int PitchWheel() const { return pitch_wheel_; }  // 0 to 16383
    float BendSemitones() const;
    float TuningCents() const;

private:
    static constexpr int kCenter = 0x2000;
    enum Registered { kBendRange, kFineTuning, kCoarseTuning, kRegisteredCount };

    void SetController(int number, std::uint8_t value);
    void EnterData(int number, std::uint8_t value);
    void ResetControllers();
    void SelectProgram(std::uint8_t program);

    bool drum_channel_;
    bool xg_banks_;
    Patch patch_;

    std::bitset<kKeyCount> down_;
    std::bitset<kKeyCount> sostenuto_;
    std::bitset<kKeyCount> held_;

    std::uint32_t revision_ = 0;
    std::array<std::uint8_t, 128> controllers_{};
    std::array<std::uint8_t, kKeyCount> key_pressures_{};
    int pressure_ = 0;
    int pitch_wheel_ = kCenter;
    std::array<int, kRegisteredCount> registered_{2 << 7, kCenter, kCenter};  // 14 bits each
    bool registered_selected_ = false;
};

}  // namespace sound::midi
