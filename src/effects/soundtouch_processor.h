/*
 * Holds the handles and settings of one tempo stream, with getters for tempo, pitch and rate that
 * answer from the fields and so work without a stream.
 */
#pragma once

#include "effects/tempo_processor.h"

// The sound layer's own tempo stream, which does its work, and its locking, inside the layer.
class SoundTouchProcessor final : public TempoProcessor {
public:
    SoundTouchProcessor() = default;
    // A copy would free the same stream a second time.
    SoundTouchProcessor(const SoundTouchProcessor&) = delete;
    SoundTouchProcessor& operator=(const SoundTouchProcessor&) = delete;
    ~SoundTouchProcessor() override { ReleaseStream(); }

    SoundHandle CreateStream(SoundHandle source, float sampleRate) override;
    void ReleaseStream() override;
    void SetTempo(float percent) override;
    void SetPitch(float semitones) override;
    void SetRate(float factor) override;
    float GetTempo() const override { return tempo_; }
    float GetPitch() const override { return pitch_; }
    float GetRate() const override { return rate_; }
    bool HasStream() const override { return output_ != 0; }
    int GetAlgorithm() const override { return kSoundTouchAlgorithm; }
    double GetLength() const override;
    double GetPosition() const override;
    void SetPosition(double seconds) override;
    SoundHandle GetSourceChannel() const override { return source_; }

private:
    void SetAttribute(std::uint32_t attribute, float value);

    // Belongs to output_ once that exists, and is freed with it.
    SoundHandle source_ = 0;
    SoundHandle output_ = 0;
    float sample_rate_ = 44100;
    // A change in percent: 0 is the normal tempo, 50 is half as fast again.
    float tempo_ = 0;
    float pitch_ = 0;
    // A factor, unlike tempo_, so 1 leaves the sound as it is.
    float rate_ = 1;
};
