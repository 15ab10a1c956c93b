// Each parameter does to the sound what its name and unit say. Pitch, tempo and rate are measured in the running
// program.
#include <functional>
#include <numeric>

#include "effects/rig.h"

namespace {

using namespace acoustics;
using Channels = EffectRig::Channels;

// Measures a source in the middle: both inputs are the same and the left output stands for both.
// Like the measurements below, it relies on the caller having switched on the effect and set its
// value.
Signal Centred(const Signal& input) { return EffectRig::Render({input, input})[0]; }

Channels OnTheLeft(const Signal& input) { return EffectRig::Render({input, Signal(input.size())}); }

// Levels are in dB and times in seconds.

double NoiseGain() {
    const Signal noise = WhiteNoise(1);
    // Takes the second half only, when reverbs and other slow effects have built up.
    return Level(Between(Centred(noise), 0.5, 1)) - Level(noise);
}

double DryShare() { return Centred(Click(0.01))[0]; }

// Skips the first frame, which is the direct click, so only what the effect adds is summed.
double TailLevel() { return 10 * std::log10(Energy(View(Centred(Click(2))).subspan(1))); }

// The length must suit the decay that is expected: a room that rings for 8 to 12 seconds is
// measured over 10, a short one over 1 or 2.
double DecayAt(double hertz, double seconds) { return DecayTime(Between(Centred(Pip(hertz, seconds)), 0.02, seconds)); }

// A row can hold only a plain function without arguments, so the length is a template argument and
// each length becomes a function of its own.
template <int Seconds>
double BassDecay() {
    return DecayAt(300, Seconds);
}

// A result of 1 means that treble and bass die away equally fast; lower values mean that the
// treble goes first.
double TrebleShareOfDecay() { return DecayAt(12000, 2) / DecayAt(300, 2); }

// The share of the early reverb's samples that stand out from silence: near 0 for single echoes, 0.75 for noise.
double EchoDensity() {
    const Signal response = Centred(Click(0.15));
    const View early = Between(response, 0.06, 0.15);
    // The threshold is 10 dB below the mean level, or 0.316 times it. About 75 % of normally
    // distributed noise exceeds that, while a few separate echoes leave nearly all samples under
    // it.
    const double threshold = std::pow(10, (Level(early) - 10) / 20);
    return 1.0 * std::ranges::count_if(early, [&](float sample) { return std::abs(sample) > threshold; }) /
           early.size();
}

// The spectrum's peaks per hertz, in a reverb long enough for its resonances to stand apart.
double ResonanceDensity() {
    // Changes a second parameter besides the row's own. The test restores the defaults before each
    // row, so this does not reach the next one.
    SetEffectParameterValue(kI3dl2Decay, 20);
    const Signal response = Centred(Click(12));
    const View tail = Between(response, 0.1, 12);
    std::vector<double> gains;
    for (double hertz = 200; hertz < 260; hertz += 0.15) gains.push_back(GainAt(tail, hertz));
    int peaks = 0;
    // A peak must top both neighbours by more than 0.5 dB, so small ripples do not count. Over the
    // 60 Hz searched, 6 peaks give 0.1 per hertz and 30 give 0.5.
    for (std::size_t i = 1; i + 1 < gains.size(); ++i) peaks += gains[i] > std::max(gains[i - 1], gains[i + 1]) + 0.5;
    return peaks / 60.0;
}

// The direct click is cut off so that it cannot win as the peak, and the added 1 makes up for the
// frame removed. The click lasts 2.1 s to leave room for the longest delay of 2 s.
double FirstEchoTime() { return (PeakIndex(View(Centred(Click(2.1))).subspan(1)) + 1.0) / kSampleRate; }

// Reads the frame at 0.3 s, so it holds only while the echo delay is at its default.
double FirstEchoShare() { return Centred(Click(1))[Frames(0.3)]; }

// The second one comes from the other side.
double SecondEchoToFirst() {
    const Channels output = OnTheLeft(Click(1));
    // The click enters on the left, returns there at 0.3 s and on the right at 0.6 s. The ratio of
    // the two is the feedback alone, since the mix scales both alike.
    return output[1][Frames(0.6)] / output[0][Frames(0.3)];
}

// A click contains all frequencies equally, so the level of its response at one frequency is the
// gain there.
template <int Hertz>
double ToneGain() {
    return GainAt(Centred(Click(1)), Hertz);
}

// What the compressor does, frame by frame, to half a second at 0 dB followed by two seconds at -40 dB.
std::vector<double> CompressorGains() {
    Signal input(Frames(0.5), 1);
    // The resize adds only the quiet part. No input sample is zero, so the division below gives a
    // gain for each frame.
    input.resize(Frames(2.5), 0.01f);
    const Signal output = Centred(input);
    std::vector<double> gains;
    for (std::size_t i = 0; i < input.size(); ++i) gains.push_back(20 * std::log10(output[i] / input[i]));
    return gains;
}

// Read just before the drop, when the gain has settled. The expected figures fit a default
// threshold of -20 dB and a ratio of 4: 20 dB over, of which three quarters, 15 dB, go. A ratio of
// 2 takes 10 dB, and a threshold of -12 dB takes 9.
double LoudGain() { return CompressorGains()[Frames(0.49)]; }

// At -40 dB the signal lies below the threshold, so what remains at the end is the make-up gain
// alone.
double QuietGain() { return CompressorGains().back(); }

// To 63 % of the way, of the 15 dB that the default curve takes off.
double AttackTime() {
    // Looks for the first frame below -9.48 dB. If the gain never gets there, the search ends at
    // the last frame and gives 2.5 s, which is outside the row's range.
    const auto gains = CompressorGains();
    return 1.0 * (std::ranges::find_if(gains, [](double gain) { return gain < -15 * 0.632; }) - gains.begin()) /
           kSampleRate;
}

double ReleaseTime() {
    // A very short attack makes sure that the full 15 dB has been taken off before the release
    // begins.
    SetEffectParameterValue(kCompAttack, 0.01f);
    const auto gains = CompressorGains();
    const auto quiet = gains.begin() + Frames(0.5);
    // The release has gone 63 % of the way when 5.52 dB of the reduction is left. Time counts from
    // the drop in level, not from the start.
    return 1.0 * (std::find_if(quiet, gains.end(), [](double gain) { return gain > -15 * 0.368; }) - quiet) /
           kSampleRate;
}

double SideShare() {
    const Channels output = OnTheLeft(Click(0.01));
    // Divides the difference of the channels by their sum, which for a click on one side is the
    // width itself. A width of 180 gives 1.4 and -0.4, so 1.8 / 1.0 = 1.8.
    return (output[0][0] - output[1][0]) / (output[0][0] + output[1][0]);
}

double ConvolvedShare() {
    EXPECT_TRUE(EffectRig::LoadImpulse({{1}}));
    // An impulse of one full sample only delays the click, which comes out at frame 1024. A gain
    // of 6 dB is a factor of 1.995, and with half of the mix that makes 0.998.
    return Centred(Click(0.1))[1024];
}

// In ms, of a click in the left channel: how much sooner it reaches the left ear. About 0.7 for a source at the side.
double LeftEarLead() {
    const Channels ears = OnTheLeft(Pip(1000, 0.05));
    Signal correlation;
    // Starting at frame 50 leaves room for the shifts to the left, and the largest shift reads up
    // to frame 2043, so the response must be longer than that. The best match at a positive lag
    // means that the right ear hears the pip later.
    for (int lag = -44; lag <= 44; ++lag) {
        correlation.push_back(std::inner_product(&ears[0][50], &ears[0][2000], &ears[1][50 + lag], 0.0f));
    }
    return (std::ranges::max_element(correlation) - correlation.begin() - 44) * 1000.0 / kSampleRate;
}

// Noise covers the whole spectrum, so this is the overall level difference in dB; a negative
// result means that the right ear is louder.
double LeftEarAdvantage() {
    const Channels ears = OnTheLeft(WhiteNoise(0.3));
    return Level(ears[0]) - Level(ears[1]);
}

// How far the left ear's spectrum lies from that with the parameter at its default, as a mean over the treble.
template <int Id>
double ColourChange() {
    const Signal changed = Centred(Click(0.05));
    // The first render used the row's value, so only this one parameter differs between the two.
    // The loop below adds up 20 frequencies, from 3000 to 12500 Hz, hence the division by 20.
    SetEffectParameterValue(Id, GetEffectParameterInfo(Id)->default_value);
    const Signal usual = Centred(Click(0.05));
    double sum = 0;
    for (int hertz = 3000; hertz < 13000; hertz += 500) sum += std::abs(GainAt(changed, hertz) - GainAt(usual, hertz));
    return sum / 20;
}

// The bounds are inclusive and in the unit that the measurement returns, so two equal bounds
// demand an exact result.
struct Row {
    int id;
    float value;
    double (*measure)();
    double lowest, highest;
};

// Most parameters appear with two values, so that one that has no effect cannot pass by luck.
// Values apply on top of the defaults, and some measurements rely on those. A rotation of -45
// brings the left source to where both ears hear it at the same time, and -135 takes it over to
// the right.
const Row kRows[] = {
    {kVolume, 0.5f, NoiseGain, -12.2, -11.9},
    {kReverbMix, 40, DryShare, 0.599, 0.601},
    {kReverbMix, 100, NoiseGain, -5, 1},
    {kReverbRoom, 0, BassDecay<2>, 0.5, 0.75},
    {kReverbRoom, 100, BassDecay<10>, 8, 12},
    {kReverbDamp, 0, TrebleShareOfDecay, 0.9, 1.1},
    {kReverbDamp, 100, TrebleShareOfDecay, 0.1, 0.45},
    {kDx8ReverbTime, 300, BassDecay<1>, 0.26, 0.34},
    {kDx8ReverbTime, 3000, BassDecay<4>, 2.7, 3.3},
    {kDx8HfRatio, 0.3f, TrebleShareOfDecay, 0.25, 0.37},
    {kDx8HfRatio, 0.9f, TrebleShareOfDecay, 0.8, 1.05},
    {kDx8ReverbMix, 0, TailLevel, -4, 0},
    {kDx8ReverbMix, -30, TailLevel, -34, -30},
    {kI3dl2Room, 0, TailLevel, 0, 3},
    {kI3dl2Room, -3000, TailLevel, -30, -27},
    {kI3dl2Decay, 0.5f, BassDecay<1>, 0.44, 0.56},
    {kI3dl2Decay, 8, BassDecay<8>, 7.2, 8.8},
    {kI3dl2Diffusion, 0, EchoDensity, 0, 0.1},
    {kI3dl2Diffusion, 100, EchoDensity, 0.5, 0.8},
    {kI3dl2Density, 0, ResonanceDensity, 0.05, 0.2},
    {kI3dl2Density, 100, ResonanceDensity, 0.4, 1},
    {kEchoDelay, 10, FirstEchoTime, 0.0099, 0.0101},
    {kEchoDelay, 2000, FirstEchoTime, 1.9999, 2.0001},
    {kEchoFeedback, 70, SecondEchoToFirst, 0.699, 0.701},
    {kEchoMix, 80, FirstEchoShare, 0.799, 0.801},
    {kEchoMix, 80, DryShare, 0.199, 0.201},
    {kEqPreamp, -9, NoiseGain, -9.1, -8.9},
    {kEqBass, 12, ToneGain<50>, 11.9, 12.1},
    {kEqBass, 12, ToneGain<2000>, -0.1, 0.1},
    {kEqMid, -7, ToneGain<1000>, -7.1, -6.9},
    {kEqTreble, 15, ToneGain<12000>, 14.9, 15.1},
    {kCompThreshold, -12, LoudGain, -9.1, -8.9},
    {kCompRatio, 2, LoudGain, -10.1, -9.9},
    {kCompAttack, 100, AttackTime, 0.098, 0.102},
    {kCompRelease, 600, ReleaseTime, 0.59, 0.61},
    {kCompGain, 7, QuietGain, 6.9, 7.1},
    {kStereoWidth, 0, SideShare, 0, 0},
    {kStereoWidth, 180, SideShare, 1.799, 1.801},
    {kCenterCancel, -70, SideShare, 0.299, 0.301},
    {kCenterCancel, 50, NoiseGain, -8.7, -8.3},
    {kCenterCancel, 100, NoiseGain, -400, -80},
    {kConvolutionMix, 80, ConvolvedShare, 0.799, 0.801},
    {kConvolutionGain, 6, ConvolvedShare, 0.996, 0.999},
    {kSpatialBlend, 30, DryShare, 0.699, 0.701},
    {kSpatialWidth, 15, LeftEarLead, 0.08, 0.2},
    {kSpatialWidth, 90, LeftEarLead, 0.6, 0.8},
    {kSpatialWidth, 90, LeftEarAdvantage, 10, 25},
    {kSpatialRotation, -45, LeftEarLead, 0, 0},
    {kSpatialRotation, -135, LeftEarLead, -0.8, -0.6},
    {kSpatialMode, 1, ColourChange<kSpatialMode>, 2, 20},
    {kSpatialX, -50, LeftEarAdvantage, -25, -10},
    {kSpatialY, -50, ColourChange<kSpatialY>, 3, 20},
    {kSpatialZ, -2, ColourChange<kSpatialZ>, 3, 20},
    {kSpatialRearSpeaker, 0,
     [] {
         // The rear speaker is judged in mode 1, which the test does not set, as it changes only
         // the row's own parameter.
         SetEffectParameterValue(kSpatialMode, 1);
         return ColourChange<kSpatialRearSpeaker>();
     },
     1, 20},
};

TEST_F(EffectRig, EveryParameterDoesWhatItSays) {
    for (const Row& row : kRows) {
        // Clears what the row before has set, including the extra parameters that some
        // measurements change.
        Restore();
        const EffectParameter& parameter = *GetEffectParameterInfo(row.id);
        // Each parameter names the algorithm and the group it belongs to, so the effect it
        // controls is the one running when it is measured.
        SetReverbAlgorithm(parameter.reverb_algorithm);
        SetDspEffectEnabled(parameter.group, true);
        SetEffectParameterValue(row.id, row.value);
        const double measured = row.measure();
        // A measurement that is not a number fails both comparisons and is reported.
        EXPECT_TRUE(measured >= row.lowest && measured <= row.highest)
            << parameter.name << " " << row.value << " measures " << measured;
    }
}

// A value set while playing gives, once the old sound has gone, what that value gives from the start.
TEST_F(EffectRig, EveryParameterReachesItsRunningEffect) {
    ASSERT_TRUE(LoadImpulse({{0, 0.5f}}));
    Channels input = {WhiteNoise(0.5, 1), WhiteNoise(0.5, 2)};
    const std::size_t silence = Frames(0.1);
    // The value changes after 0.01 s, while the input is still silent, so the effect has 0.09 s to
    // reach the new value before the noise begins.
    for (Signal& side : input) side.insert(side.begin(), silence, 0);

    // Starts at the reverb mix, so the parameters with lower ids are not covered here.
    for (int id = kReverbMix; id < kEffectParameterCount; ++id) {
        Restore();
        const EffectParameter& parameter = *GetEffectParameterInfo(id);
        SetReverbAlgorithm(parameter.reverb_algorithm);
        SetDspEffectEnabled(parameter.group, true);
        // The comparison yields 1 for the rear speaker and 0 for the rest, so that parameter runs
        // in the mode in which it is measured above.
        SetEffectParameterValue(kSpatialMode, id == kSpatialRearSpeaker);
        Open(input);
        Read(Frames(0.01));
        // Takes the end of the range that is not the default, as setting the default again would
        // prove nothing.
        SetEffectParameterValue(id,
                                parameter.default_value == parameter.minimum ? parameter.maximum : parameter.minimum);
        const Signal changed = Read(input[0].size() - Frames(0.01))[0];
        // The new value is still set, so this render has it from the first frame.
        const Signal fresh = Render(input)[0];

        Signal difference(Frames(0.3));
        // The changed output lacks the first 0.01 s, so the two are lined up at their ends and
        // only the last 0.3 s is compared.
        std::transform(changed.end() - difference.size(), changed.end(), fresh.end() - difference.size(),
                       difference.begin(), std::minus());
        EXPECT_LT(Level(difference), -80) << parameter.name;
    }
}

}  // namespace
