/*
 * Turns a mono input into a decaying reverb with a network of delay lines. Each frame, AddTo reads
 * the lines, adds a differently signed sum of them to each channel, then weakens the values, mixes
 * them in Scatter and writes them back together with the input that Diffuse has smeared. Configure
 * derives delays and gains from the shape. The gains glide one step per call of AddTo, which
 * therefore has to run once per frame.
 */
#include "platform/sound/effects/reverb_tank.h"

#include <numbers>

#include "platform/sound/format.h"

namespace sound {
namespace {

constexpr std::array kDiffuserSeconds = {0.00167, 0.00263, 0.00409, 0.00631};
// Long and short ones alternate, so that the first eight make a whole network too.
constexpr std::array kLineSeconds = {0.02311, 0.04597, 0.02903, 0.05303, 0.03413, 0.04093, 0.02579, 0.04937,
                                     0.05701, 0.03169, 0.06113, 0.03761, 0.06553, 0.02741, 0.07013, 0.04327};
// A shorter decay shrinks the whole network: a first pass through long lines would outlast it.
constexpr double kFullSizeDecaySeconds = 0.5;

// The rows of a Hadamard matrix: sums weighted by two different rows are uncorrelated.
constexpr auto kOutputSigns = [] {
    std::array<std::array<float, kLineSeconds.size()>, kMaxChannels> signs{};
    for (unsigned row = 0; row < signs.size(); ++row) {
        for (unsigned line = 0; line < signs[row].size(); ++line) {
            // Channel 0 starts with + - + - - + - +. Without the xor it would get row 0, the plain
            // sum of all lines.
            signs[row][line] = std::popcount((row ^ 5) & line) % 2 ? -1 : 1;
        }
    }
    return signs;
}();

// The passes have to add up to -60 dB over the decay: a line of 0.05 s with a decay of 1 s passes
// 20 times and gets about 0.71, or -3 dB.
double GainPerPass(double passSeconds, double decaySeconds) { return std::pow(10.0, -3 * passSeconds / decaySeconds); }

}  // namespace

void Shelf::Configure(double crossoverHertz, int rate, float bassGain, float trebleGain, int glideFrames) {
    // The cap keeps the tangent finite and positive, which it would not be at half the rate and
    // above.
    const double warped = std::tan(std::numbers::pi * std::min(crossoverHertz / rate, 0.4));
    share_ = static_cast<float>(warped / (1 + warped));
    bass_gain_.MoveTo(bassGain, glideFrames);
    treble_gain_.MoveTo(trebleGain, glideFrames);
}

// Each line is made for its longest delay. Configure multiplies these lengths by factors of at
// most 1, so the taps stay inside.
ReverbTank::ReverbTank(int rate, std::size_t lineCount) : rate_(rate) {
    for (const double seconds : kDiffuserSeconds) diffusers_.emplace_back(seconds, rate);
    for (std::size_t i = 0; i < lineCount; ++i) lines_.emplace_back(kLineSeconds[i], rate);
}

void ReverbTank::Configure(const ReverbShape& shape, int glideFrames) {
    const double size = std::min(1.0, shape.decay_seconds / kFullSizeDecaySeconds);
    for (Line& diffuser : diffusers_) diffuser.tap.MoveTo(DelayFrames(diffuser.seconds * size, rate_), glideFrames);
    diffuser_gain_.MoveTo(static_cast<float>(0.65 * shape.diffusion), glideFrames);

    // With N lines and a summed loss of L, the input gain becomes sqrt(L) / N. The lines then take
    // in L / N of the input's power, which balances their losses when each carries 1 / N of it.
    double lostPower = 0;
    for (Line& line : lines_) {
        const int frames = DelayFrames(line.seconds * size * std::lerp(0.2, 1.0, shape.density), rate_);
        // Taken back from whole frames, so that the gains match the delay the line really has.
        const double seconds = static_cast<double>(frames) / rate_;
        const double bassGain = GainPerPass(seconds, shape.decay_seconds);
        const double trebleGain = GainPerPass(seconds, shape.decay_seconds * shape.treble_ratio);
        line.tap.MoveTo(frames, glideFrames);
        line.loss.Configure(shape.crossover_hertz, rate_, static_cast<float>(bassGain), static_cast<float>(trebleGain),
                            glideFrames);
        lostPower += 1 - bassGain * bassGain;
    }
    // In the steady state the lines lose what they are fed.
    input_gain_.MoveTo(static_cast<float>(std::sqrt(lostPower) / static_cast<double>(lines_.size())), glideFrames);

    // From 2.25 degrees up to 45, where the two lines of a pair share equally. It stays above 0
    // even without diffusion, so the lines still mix.
    const double angle = std::numbers::pi / 4 * std::lerp(0.05, 1.0, shape.diffusion);
    kept_.MoveTo(static_cast<float>(std::cos(angle)), glideFrames);
    exchanged_.MoveTo(static_cast<float>(std::sin(angle)), glideFrames);
}

void ReverbTank::AddTo(std::span<float> frame, float input, float gain) {
    std::array<float, kMaxLines> values{};
    for (std::size_t i = 0; i < lines_.size(); ++i) values[i] = lines_[i].tap.Read(lines_[i].samples);
    for (std::size_t c = 0; c < frame.size(); ++c) {
        float sum = 0;
        for (std::size_t i = 0; i < lines_.size(); ++i) sum += kOutputSigns[c][i] * values[i];
        frame[c] += gain * sum;
    }

    // The channels have been served above, so the first pass through a line is heard without its
    // loss.
    for (std::size_t i = 0; i < lines_.size(); ++i) values[i] = lines_[i].loss.Process(values[i]);
    Scatter(values);
    const float fed = input_gain_.Next() * Diffuse(input);
    for (std::size_t i = 0; i < lines_.size(); ++i) lines_[i].samples.Write(values[i] + fed);
}

void ReverbTank::Clear() {
    for (Line& diffuser : diffusers_) diffuser.samples.Clear();
    for (Line& line : lines_) {
        line.samples.Clear();
        line.loss.Clear();
    }
}

float ReverbTank::Diffuse(float input) {
    const float gain = diffuser_gain_.Next();
    for (Line& diffuser : diffusers_)
        input = diffuser.samples.AllPass(input, diffuser.tap.Read(diffuser.samples), gain);
    return input;
}

// Rotates pairs of lines against each other until every line has met every other. A rotation keeps the power, so the
// angle changes the texture and not the decay.
void ReverbTank::Scatter(std::array<float, kMaxLines>& values) {
    const float kept = kept_.Next();
    const float exchanged = exchanged_.Next();
    // With 16 lines the distances are 1, 2, 4 and 8. The count has to be a power of two, or i +
    // distance would run past the lines in use.
    for (std::size_t distance = 1; distance < lines_.size(); distance *= 2) {
        for (std::size_t group = 0; group < lines_.size(); group += 2 * distance) {
            for (std::size_t i = group; i < group + distance; ++i) {
                const float first = values[i];
                const float second = values[i + distance];
                values[i] = kept * first + exchanged * second;
                values[i + distance] = kept * second - exchanged * first;
            }
        }
    }
}

}  // namespace sound
