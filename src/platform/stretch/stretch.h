// The stretch kit: a phase-locked spectral stretcher that changes speed and pitch independently.
//
// Channels are separate arrays of floats and counts are frames. A stretcher is used by one thread at a time.
#pragma once

#include <optional>
#include <vector>

#include "platform/stretch/phase_lock.h"
#include "platform/stretch/transform.h"
#include "platform/stretch/transposer.h"

namespace stretch {

class Stretcher {
public:
    // Blocks of `blockFrames` are put out every `intervalFrames`, which is less than half a block. With
    // `splitComputation` the work for a block is spread over the next interval, which adds that much latency.
    // Comes before all other calls but SetTransposeSemitones.
    void Configure(int channels, int blockFrames, int intervalFrames, bool splitComputation);
    // Above `tonalityLimit`, a fraction of the sample rate, frequencies are shifted and not scaled, which keeps more of
    // a voice's timbre; 0 is no limit. Semitones that are not a number are ignored.
    void SetTransposeSemitones(float semitones, float tonalityLimit);
    // Forgets all audio, and keeps the configuration and the transposition.
    void Reset();

    // Takes exactly `inputFrames` and writes exactly `outputFrames`; their ratio is the speed.
    void Process(const float* const* inputs, int inputFrames, float* const* outputs, int outputFrames);

    // Between two calls, the frame that went in InputLatency frames ago comes out in OutputLatency frames.
    int InputLatency() const { return block_frames_ - block_frames_ / 2; }
    int OutputLatency() const { return block_frames_ / 2 + delay_; }

private:
    using Signal = std::vector<float>;

    // A window length and all that works with it. The short one follows sounds that change within a long block, such
    // as speech, when it is sped up; the long one keeps the notes of a low chord apart.
    struct Resolution {
        Resolution(int channels, int windowFrames, int blockFrames);

        Transform transform;
        std::optional<PhaseLock> phase_lock;
        Analysis analysis;
        Spectra rotated;
        int offset;  // of its window in a block, which centres it
    };
    enum { kLong, kShort };

    void TakeInput(const float* const* inputs, int begin, int end);
    void GiveOutput(float* const* outputs, int begin, int frames);
    void BeginBlock(float speed);
    bool Changes() const;
    int HopToAttack(float speed) const;
    void PlanReach(float speed);
    void PlanGate(float speed);
    void KeepSilenceSilent(float speed, float quiet);
    void FollowSyllables(float speed);
    int StepCount() const { return 2 * channels_ + 1; }
    void RunStepsUpTo(int count);
    void AnalyseChannel(int channel);
    void LockPhases();
    void SynthesiseChannel(int channel);

    int channels_ = 0;
    int block_frames_ = 0;
    int interval_frames_ = 0;
    int delay_ = 0;  // from the start of a block's hop to the start of its sound

    std::vector<Resolution> resolutions_;
    Transposer transposer_;

    std::vector<Signal> history_;  // the latest block and interval of input
    std::vector<Signal> sums_;     // of the overlapping blocks, from the start of the current hop
    Signal weights_;               // what sums_ is divided by

    // The block in progress.
    std::vector<Signal> captured_;  // history_ when it began
    int resolution_ = kLong;
    Signal envelope_;  // of the input, in parts
    Signal reach_;     // for each frame of a block that is sped up, how far the input it stands for is held
    Signal gate_;      // and the gain for each such frame, which includes that
    int steps_done_ = 0;
    int hop_ = 0;  // output frames from its beginning to that of the next
    int hop_done_ = 0;
};

}  // namespace stretch
