/*
 * Plays generated signals through the effect chain and compares the samples that come out. The rig
 * either renders a whole input at once or opens a stream and reads it piece by piece, which lets a
 * test change parameters while sound is running. Switches and parameter values are global state
 * that later renders and reads pick up. Several tests count on fixed delays: 4095 frames for the
 * centre cancelling and 1024 for the convolution.
 */
#include "effects/rig.h"

namespace {

using namespace acoustics;

// The reverb is chosen by algorithm and not by a group switch, so it is set apart from the loop.
void SwitchEverything(bool on) {
    SetReverbAlgorithm(on ? kI3dl2Reverb : kReverbOff);
    for (int group = kEchoGroup; group < kEffectGroupCount; ++group) SetDspEffectEnabled(group, on);
}

// Runs over the length of a, so b must be at least as long.
double LargestDifference(View a, View b) {
    double largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) largest = std::max<double>(largest, std::abs(a[i] - b[i]));
    return largest;
}

TEST_F(EffectRig, EffectsAreSetOnceAndLeaveWithoutATrace) {
    const Signal steady(400, 0.5f);
    SetEffectParameterValue(kEqPreamp, -6.0206f);
    SetEffectParameterValue(kVolume, 0.5f);
    Open({steady, steady});
    SetDspEffectEnabled(kEqGroup, true);
    ApplyEnabledEffects();
    // The preamp's -6.02 dB halves the signal and volume 0.5 quarters it: 0.5 / 2 / 4 = 0.0625.
    // Had ApplyEnabledEffects added the equalizer a second time, the result would be 0.03125.
    EXPECT_NEAR(Read(100)[0].back(), 0.5 / 2 / 4, 1e-5);

    SwitchEverything(true);
    Read(100);
    SwitchEverything(false);
    // Compared exactly: with the effects off, only the volume may still touch the samples.
    EXPECT_EQ(Read(100)[0].back(), 0.5f / 4);
    g_muted = true;
    EXPECT_EQ(Energy(Read(100)[0]), 0);
}

TEST_F(EffectRig, TheStereoDspsLeaveOtherLayoutsAlone) {
    ASSERT_TRUE(LoadImpulse({{1}}));
    for (int group = kStereoWidthGroup; group < kEffectGroupCount; ++group) SetDspEffectEnabled(group, true);
    // Width 0 and full cancelling would plainly change a stereo signal, so equality below means
    // that the effects stood aside for one and six channels.
    SetEffectParameterValue(kStereoWidth, 0);
    SetEffectParameterValue(kCenterCancel, 100);
    for (const int count : {1, 6}) {
        const Channels input(count, WhiteNoise(0.1));
        EXPECT_EQ(Render(input), input);
    }
}

TEST_F(EffectRig, NothingOfOneStreamIsHeardInTheNextAndWildSamplesPass) {
    ASSERT_TRUE(LoadImpulse({WhiteNoise(0.5)}));
    SetEffectParameterValue(kCenterCancel, 50);
    for (int group = kStereoWidthGroup; group < kEffectGroupCount; ++group) {
        SetDspEffectEnabled(group, true);
        Signal noise = WhiteNoise(0.3);
        // A single such value would stay for good in any filter that feeds back its own output, so
        // the energy of the whole render has to be finite.
        noise[10] = NAN;
        noise[11] = INFINITY;
        EXPECT_TRUE(std::isfinite(Energy(Render({noise, WhiteNoise(0.3, 2)})[0]))) << group;
        // Silence in must give exact silence out; anything else is left over from the noise
        // rendered just before.
        EXPECT_EQ(Energy(Render({Signal(Frames(0.3)), Signal(Frames(0.3))})[0]), 0) << group;
        SetDspEffectEnabled(group, false);
    }
}

TEST_F(EffectRig, CenterCancelKeepsTheSidesAndNeverReplaysOldSound) {
    Channels input = {WhiteNoise(0.5), WhiteNoise(0.5)};
    // With one side the negative of the other, the signal has no centre, so cancelling the centre
    // should take nothing away.
    for (float& sample : input[1]) sample = -sample;
    for (Signal& side : input) side.resize(Frames(1));
    SetDspEffectEnabled(kCenterCancelGroup, true);
    EXPECT_EQ(Render(input), input);

    SetEffectParameterValue(kCenterCancel, 100);
    Open(input);
    Signal output = Read(Frames(0.5))[0];
    for (float& sample : output) sample /= 0.75f;
    // The output runs 4095 frames late, so its frame 8191 belongs to input frame 4096. The
    // division above undoes the gain of 0.75 that the effect applies.
    EXPECT_LT(LargestDifference(View(output).subspan(4095 + 4096), View(input[0]).subspan(4096)), 0.001);

    // The noise has ended by now, but its last frames were still on their way through the delay.
    // Switching to 0 and back to 10 must not bring them out, so the last 0.4 s has to be silent.
    SetEffectParameterValue(kCenterCancel, 0);
    Read(Frames(0.1));
    SetEffectParameterValue(kCenterCancel, 10);
    EXPECT_EQ(Energy(Read(Frames(0.4))[0]), 0);
}

TEST_F(EffectRig, ConvolutionMatchesTheDirectSumAndSurvivesABadImpulseFile) {
    // Left uses the first channel and right the second; the third takes no part in the expected
    // sums.
    const Channels impulse = {WhiteNoise(0.06, 1), WhiteNoise(0.06, 2), WhiteNoise(0.06, 3)};
    ASSERT_TRUE(LoadImpulse(impulse));
    // Each of these loads fails, and the impulse loaded before must stay in use, which the sums
    // below confirm.
    EXPECT_FALSE(LoadImpulseFile("RIFF, but no sound"));
    EXPECT_FALSE(LoadImpulse({Signal()}));
    EXPECT_FALSE(GetConvolutionReverb().LoadImpulseResponse(L"missing.wav"));

    SetDspEffectEnabled(kConvolutionGroup, true);
    SetEffectParameterValue(kConvolutionMix, 100);
    const Channels input = {WhiteNoise(0.2, 4), WhiteNoise(0.2, 5)};
    const Channels output = Render(input);
    for (int side = 0; side < 2; ++side) {
        // The sum starts 1024 frames late, which is the effect's delay.
        Signal expected(1024 + input[side].size() + impulse[side].size());
        for (std::size_t i = 0; i < input[side].size(); ++i) {
            for (std::size_t j = 0; j < impulse[side].size(); ++j)
                expected[1024 + i + j] += input[side][i] * impulse[side][j];
        }
        EXPECT_LT(LargestDifference(output[side], expected), 1e-4);
    }
}

TEST_F(EffectRig, SpatialAudioSoundsTheSameAtEveryRate) {
    SetDspEffectEnabled(kSpatialAudioGroup, true);
    const Channels usual = Render({Click(0.05), Signal(Frames(0.05))});
    // 6000 Hz, the highest tone compared, still lies below half of the lowest rate.
    for (const int rate : {16000, 48000, 192000}) {
        const Channels ears = Render({Click(0.05, rate), Signal(Frames(0.05, rate))}, rate);
        for (int ear = 0; ear < 2; ++ear) {
            for (const double hertz : {60, 500, 2000, 6000}) {
                EXPECT_NEAR(GainAt(ears[ear], hertz, rate), GainAt(usual[ear], hertz), 1) << rate << " " << hertz;
            }
        }
    }
    // The bass, which the measurements lack, is there.
    EXPECT_NEAR(GainAt(usual[0], 60), GainAt(usual[0], 500), 5);
}

TEST_F(EffectRig, SpatialAudioTurnsWithoutAClick) {
    SetDspEffectEnabled(kSpatialAudioGroup, true);
    Open({Sine(200, 1), Signal(Frames(1))});
    Signal ear;
    for (int rotation = 0; rotation < 100; ++rotation) {
        // Turns by 85 degrees every 10 ms and wraps within -180 to 179: -180, -95, -10, 75, 160,
        // -115 and so on. Big jumps make a hard switch between directions audible.
        SetEffectParameterValue(kSpatialRotation, rotation * 85 % 360 - 180);
        const Signal block = Read(Frames(0.01))[0];
        ear.insert(ear.end(), block.begin(), block.end());
    }
    // The first 0.05 s is left out, as the start of the sound is not what is judged.
    EXPECT_LT(Roughness(Between(ear, 0.05, 1)), 0.001);
}

}  // namespace
