#pragma once

#include <deque>
#include <mutex>
#include <span>
#include <vector>

#include "effects/stretch_timeline.h"
#include "effects/tempo_processor.h"

// What the processors over a time-stretch kit share: a stream whose callback pulls from a FIFO, which the subclass
// refills from the source through its kit.
//
// The callback runs on the sound layer's thread. One mutex guards all state, the subclass's too: every protected
// member is used with it held. A subclass calls ReleaseStream in its destructor, while its kit still exists.
class KitProcessor : public TempoProcessor {
public:
    SoundHandle CreateStream(SoundHandle source, float sampleRate) final;
    void ReleaseStream() final;
    void SetTempo(float percent) final { Set(tempo_, percent); }
    void SetPitch(float semitones) final { Set(pitch_, semitones); }
    void SetRate(float factor) final { Set(rate_, factor); }
    float GetTempo() const final { return Get(tempo_); }
    float GetPitch() const final { return Get(pitch_); }
    float GetRate() const final { return Get(rate_); }
    bool HasStream() const final { return Get(output_) != 0; }
    double GetLength() const final;
    double GetPosition() const final;
    void SetPosition(double seconds) final;
    SoundHandle GetSourceChannel() const final { return Get(source_); }

protected:
    // `streamProc` is the subclass's callback for its stream; it hands each call to FillStream.
    explicit KitProcessor(STREAMPROC* streamProc) : stream_proc_(streamProc) {}

    // The work of the stream callback, whose `user` is the processor.
    static std::uint32_t FillStream(void* buffer, std::uint32_t length, void* user);

    // Reads the settings and sets the kit up for a new stream. False when the kit cannot take its format.
    virtual bool ConfigureKit() = 0;
    // Empties the kit: what comes out next begins with the source's next frame.
    virtual void RestartKit() = 0;
    virtual void ApplySpeedAndPitch() = 0;
    // Takes one block of the source through the kit. At the source's end, delivers all that the kit still holds and
    // returns false.
    virtual bool ProcessNextBlock() = 0;

    int SampleRate() const { return sample_rate_; }
    int Channels() const { return channels_; }
    double Speed(double fastest) const;
    float Pitch() const { return pitch_; }

    // Interleaved, valid until the next call, and empty once the source has ended or failed.
    std::span<const float> ReadSource(int maxFrames);
    void Deliver(std::span<const float> samples) { fifo_.insert(fifo_.end(), samples.begin(), samples.end()); }
    // Tells that the frame read `inputLag` frames ago follows `outputLag` frames after the last one delivered.
    void MarkPosition(int inputLag, int outputLag);

private:
    enum class State {
        kLive,
        kDraining,  // the source has ended, the FIFO has not
        kEnded,     // the callback has said so
    };

    bool Prepare(SoundHandle source, float sampleRate);
    std::uint32_t Fill(std::span<float> buffer);
    void Seek(SoundHandle output, double seconds);
    void Restart();
    void Set(float& setting, float value);

    template <typename T>
    T Get(const T& field) const {
        const std::lock_guard lock(mutex_);
        return field;
    }

    STREAMPROC* const stream_proc_;
    // The calls that free the output or drop its buffer wait for the callback, so they are made without this.
    mutable std::mutex mutex_;
    SoundHandle source_ = 0;
    SoundHandle output_ = 0;
    int sample_rate_ = 44100;
    int channels_ = 2;
    float tempo_ = 0;
    float pitch_ = 0;
    float rate_ = 1;
    State state_ = State::kLive;
    bool seeking_ = false;  // what the callback delivered now would be dropped
    std::vector<float> read_buffer_;
    std::deque<float> fifo_;
    std::uint64_t samples_out_ = 0;  // taken from the FIFO since the last restart
    StretchTimeline timeline_;
};
