// A tempo processor turns a decoding source into the stream that plays, with tempo and pitch of its own.
//
// One exists at a time, and all calls come from the UI thread. Failures are silent.
#pragma once

#include <memory>

#include "platform/sound/sound.h"

// As they are numbered in the settings.
enum TempoAlgorithm : int { kSoundTouchAlgorithm = 0, kSpeedyAlgorithm = 1, kSignalsmithAlgorithm = 2 };

class TempoProcessor {
public:
    virtual ~TempoProcessor() = default;

    // Returns the output stream, or 0. With kSoundTouchAlgorithm the output then owns the source; otherwise the caller
    // frees the source after ReleaseStream.
    virtual SoundHandle CreateStream(SoundHandle source, float sampleRate) = 0;
    // Frees the output stream. The processor can be used again.
    virtual void ReleaseStream() = 0;

    // These act on the present stream and on later ones.
    virtual void SetTempo(float percent) = 0;  // added to normal speed: 50 is 1.5 times as fast
    virtual void SetPitch(float semitones) = 0;
    virtual void SetRate(float factor) = 0;
    virtual float GetTempo() const = 0;
    virtual float GetPitch() const = 0;
    virtual float GetRate() const = 0;

    virtual bool HasStream() const = 0;
    virtual int GetAlgorithm() const = 0;

    // In seconds of the source; 0 when there is no stream or no answer. The position is that of what is being heard.
    virtual double GetLength() const = 0;
    virtual double GetPosition() const = 0;
    // Is heard at once, and revives a stream that has ended.
    virtual void SetPosition(double seconds) = 0;
    virtual SoundHandle GetSourceChannel() const = 0;
};

// An unknown algorithm gives SoundTouch. Null when memory runs out.
std::unique_ptr<TempoProcessor> CreateTempoProcessor(int algorithm);

// The one processor. When there is none, creates it with the algorithm that was set last.
TempoProcessor* GetTempoProcessor();
void ReleaseTempoProcessor();
// Takes effect after the next ReleaseTempoProcessor.
void SetTempoAlgorithm(int algorithm);
