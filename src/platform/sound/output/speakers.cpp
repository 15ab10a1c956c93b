/*
 * Works out how loudly each channel of a stream plays on each speaker of a device. MapSpeakers
 * takes the stream's speakers one by one and asks Route where each goes: to itself if the device
 * has it, or else to the first substitute that fits. It writes the gains at the channel numbers
 * that ChannelOf derives from the bit order, then scales the whole matrix.
 */
#include "platform/sound/output/speakers.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace sound {
namespace {

constexpr Speakers kLeft = 0x1;
constexpr Speakers kRight = 0x2;
constexpr Speakers kCentre = 0x4;
constexpr Speakers kBass = 0x8;
constexpr Speakers kBackLeft = 0x10;
constexpr Speakers kBackRight = 0x20;
constexpr Speakers kBackCentre = 0x100;
constexpr Speakers kSideLeft = 0x200;
constexpr Speakers kSideRight = 0x400;
constexpr Speakers kFront = kLeft | kRight;
constexpr Speakers kBack = kBackLeft | kBackRight;
constexpr Speakers kSides = kSideLeft | kSideRight;

// The square root of one half: two speakers at this gain give together the power of one at full
// gain.
constexpr float kHalfPower = 0.70710678f;

// The gain applies in full to each speaker in `instead`, and is not divided among them.
struct Substitute {
    Speakers missing;
    Speakers instead;
    float gain;
};

// For each speaker the first row that the device can serve. The bass channel is left out, as downmixes do.
constexpr Substitute kSubstitutes[] = {
    {kLeft | kRight, kCentre, kHalfPower},
    {kCentre, kFront, kHalfPower},
    {kBackLeft, kSideLeft, 1},
    {kBackRight, kSideRight, 1},
    {kSideLeft, kBackLeft, 1},
    {kSideRight, kBackRight, 1},
    {kBackLeft | kSideLeft, kLeft, kHalfPower},
    {kBackRight | kSideRight, kRight, kHalfPower},
    {kBackCentre, kBack, kHalfPower},
    {kBackCentre, kSides, kHalfPower},
    {kBackCentre, kFront, 0.5f},
    {kBack | kSides | kBackCentre, kCentre, 0.5f},
};

Substitute Route(Speakers speaker, Speakers device) {
    if (speaker & device) return {speaker, speaker, 1};
    for (const Substitute& row : kSubstitutes) {
        // A row with two substitutes needs both. Back left on a stereo device passes over the side
        // row and goes to the left at 0.707.
        if ((row.missing & speaker) && (row.instead & device) == row.instead) return row;
    }
    // With no substitute the set is empty, so MapSpeakers writes no gain and the channel stays
    // silent, as the bass does in stereo.
    return {speaker, 0, 0};
}

// The set must not be empty, since a shift by 32 is undefined. The loops below stop at 0 first.
Speakers LowestOf(Speakers speakers) { return Speakers{1} << std::countr_zero(speakers); }
// Counts the speakers with lower bits: the centre, 0x4, in the set 0x3F has two below it and so is
// channel 2.
int ChannelOf(Speakers speaker, Speakers all) { return std::popcount(all & (speaker - 1)); }

}  // namespace

Speakers StandardSpeakers(int channels) {
    constexpr Speakers kByCount[kMaxChannels] = {
        kCentre,
        kFront,
        kFront | kCentre,
        kFront | kBack,
        kFront | kCentre | kBack,
        kFront | kCentre | kBass | kBack,
        kFront | kCentre | kBass | kBackCentre | kSides,
        kFront | kCentre | kBass | kBack | kSides,
    };
    // The count must lie between 1 and kMaxChannels, as it is not checked here.
    return kByCount[channels - 1];
}

SpeakerMatrix MapSpeakers(int channels, Speakers device) {
    // A device that names no front speakers is taken for the usual one of its size.
    if ((device & kFront) != kFront) device = StandardSpeakers(std::popcount(device));
    const Speakers stream = StandardSpeakers(channels);

    SpeakerMatrix matrix{};
    for (Speakers rest = stream; rest != 0; rest &= rest - 1) {
        const Speakers speaker = LowestOf(rest);
        // The test of the device matters for one with a single channel, which has just a centre:
        // there Route maps mono straight across.
        const bool monoToFront = channels == 1 && (device & kFront);
        const Substitute route = monoToFront ? Substitute{speaker, kFront, 1} : Route(speaker, device);
        for (Speakers to = route.instead; to != 0; to &= to - 1) {
            matrix[ChannelOf(LowestOf(to), device)][ChannelOf(speaker, stream)] = route.gain;
        }
    }

    // Starting at 1 means that a quiet matrix is never turned up. For 5.1 on stereo the left row
    // adds up to 1 + 0.707 + 0.707 = 2.414, so its gains become 0.414, 0.293 and 0.293. One
    // divisor for all rows keeps the balance between the speakers.
    float loudest = 1;
    for (const auto& row : matrix) loudest = std::max(loudest, std::accumulate(row.begin(), row.end(), 0.0f));
    for (auto& row : matrix) {
        for (float& gain : row) gain /= loudest;
    }
    return matrix;
}

}  // namespace sound
