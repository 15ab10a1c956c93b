// Every adjustable property of the sound: what it is, and its present value.
#pragma once

enum EffectParameterId : int {
    kVolume,
    kPitch,
    kTempo,
    kRate,
    kReverbMix,
    kReverbRoom,
    kReverbDamp,
    kDx8ReverbTime,
    kDx8HfRatio,
    kDx8ReverbMix,
    kI3dl2Room,
    kI3dl2Decay,
    kI3dl2Diffusion,
    kI3dl2Density,
    kEchoDelay,
    kEchoFeedback,
    kEchoMix,
    kEqPreamp,
    kEqBass,
    kEqMid,
    kEqTreble,
    kCompThreshold,
    kCompRatio,
    kCompAttack,
    kCompRelease,
    kCompGain,
    kStereoWidth,
    kCenterCancel,
    kConvolutionMix,
    kConvolutionGain,
    kSpatialBlend,
    kSpatialWidth,
    kSpatialRotation,
    kSpatialMode,
    kSpatialRearSpeaker,
    kSpatialX,
    kSpatialY,
    kSpatialZ,
    kEffectParameterCount,
};

// Volume, pitch, tempo and rate belong to the stream itself and cannot be switched off.
constexpr int kStreamPropertyCount = 4;

enum EffectGroup : int {
    kStreamGroup = -1,
    kReverbGroup,
    kEchoGroup,
    kEqGroup,
    kCompressorGroup,
    kStereoWidthGroup,
    kCenterCancelGroup,
    kConvolutionGroup,
    kSpatialAudioGroup,
    kEffectGroupCount,
};

enum ReverbAlgorithm : int { kReverbOff, kFreeverb, kDx8Reverb, kI3dl2Reverb, kReverbAlgorithmCount };

struct EffectParameter {
    int id;
    const char* name;
    const char* unit;  // spoken straight after the value
    float minimum;
    float maximum;
    float step;
    float default_value;
    int group;
    int reverb_algorithm = kReverbOff;  // in the reverb group: the one that has this parameter
};

// Null for an unknown id.
const EffectParameter* GetEffectParameterInfo(int id);

// For any thread. 0 for an unknown id.
float GetEffectParameterValue(int id);
// For the parameters that are either 0 or 1.
inline bool IsEffectSwitchOn(int id) { return GetEffectParameterValue(id) >= 0.5f; }

// Limits the value to the parameter's range (NaN gives the default), stores it and applies it to the playing stream.
void SetEffectParameterValue(int id, float value);

// Gives every parameter but the stream properties its default, without applying it.
void ResetEffectParameters();
