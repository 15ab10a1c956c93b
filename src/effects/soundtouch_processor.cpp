/*
 * Wraps a BASS_FX tempo stream around a source channel. Tempo, pitch and rate are kept in the
 * object as well as in the stream, so they can be set before there is a stream and are handed to
 * each new one. Length, position and seeking go to the tempo stream, not to the source.
 */
#include "effects/soundtouch_processor.h"

#include <utility>

#include "core/settings.h"
#include "effects/channel_time.h"

// An earlier stream is not freed here, so ReleaseStream has to come first. When no stream can be
// made, the attributes go nowhere and the caller gets 0.
SoundHandle SoundTouchProcessor::CreateStream(SoundHandle source, float sampleRate) {
    source_ = source;
    sample_rate_ = sampleRate;
    output_ = BASS_FX_TempoCreate(source, BASS_SAMPLE_FLOAT | BASS_FX_FREESOURCE);

    const std::pair<std::uint32_t, float> attributes[] = {
        {BASS_ATTRIB_TEMPO_OPTION_USE_AA_FILTER, g_soundTouchAntiAlias},
        {BASS_ATTRIB_TEMPO_OPTION_AA_FILTER_LENGTH, g_soundTouchFilterLength},
        {BASS_ATTRIB_TEMPO_OPTION_USE_QUICKALGO, g_soundTouchQuick},
        {BASS_ATTRIB_TEMPO_OPTION_SEQUENCE_MS, g_soundTouchSequenceMs},
        {BASS_ATTRIB_TEMPO_OPTION_SEEKWINDOW_MS, g_soundTouchSeekWindowMs},
        {BASS_ATTRIB_TEMPO_OPTION_OVERLAP_MS, g_soundTouchOverlapMs},
        {BASS_ATTRIB_TEMPO_OPTION_PREVENT_CLICK, g_soundTouchPreventClick},
        {BASS_ATTRIB_TEMPO, tempo_},
        {BASS_ATTRIB_TEMPO_PITCH, pitch_},
        {BASS_ATTRIB_TEMPO_FREQ, rate_ * sample_rate_},
    };
    for (const auto& [attribute, value] : attributes) SetAttribute(attribute, value);
    return output_;
}

void SoundTouchProcessor::ReleaseStream() {
    // BASS_FX_FREESOURCE makes this free the source as well, so source_ only needs clearing. A
    // second call does nothing.
    if (output_) BASS_StreamFree(output_);
    output_ = source_ = 0;
}

void SoundTouchProcessor::SetTempo(float percent) {
    tempo_ = percent;
    SetAttribute(BASS_ATTRIB_TEMPO, tempo_);
}

void SoundTouchProcessor::SetPitch(float semitones) {
    pitch_ = semitones;
    SetAttribute(BASS_ATTRIB_TEMPO_PITCH, pitch_);
}

void SoundTouchProcessor::SetRate(float factor) {
    rate_ = factor;
    // The attribute is a frequency: a rate of 1.5 on a 44100 Hz source gives 66150.
    SetAttribute(BASS_ATTRIB_TEMPO_FREQ, rate_ * sample_rate_);
}

double SoundTouchProcessor::GetLength() const { return ChannelLength(output_); }

double SoundTouchProcessor::GetPosition() const { return ChannelPosition(output_); }

void SoundTouchProcessor::SetPosition(double seconds) { SeekChannel(output_, seconds); }

void SoundTouchProcessor::SetAttribute(std::uint32_t attribute, float value) {
    if (output_) BASS_ChannelSetAttribute(output_, attribute, value);
}
