/*
 * Renders stereo sound as virtual speakers around the listener, through Steam Audio.
 * InitSpatialAudio builds a context and an HRTF for the sample rate, then one effect for each
 * virtual speaker, and tries them on silence. ProcessSpatialAudio gathers samples into fixed
 * frames, whatever the length of the blocks, and plays each rendered frame while the next one
 * fills. Initialising and changing the mode take the lock themselves; ProcessSpatialAudio and
 * Abandon leave that to their caller. A building step that fails goes through Fail, which keeps
 * the text and releases what was built.
 */
#include "effects/spatial_engine.h"

#include <algorithm>

#include "core/text.h"
#include "effects/parameters.h"
#include "platform/win/guard.h"

namespace {

// Each name makes one effect, and RenderSpeakers pairs effects with placed speakers by index, so
// these lists must keep to the order and number that the placing functions use.
constexpr const char* kBinauralSpeakers[] = {"L", "R"};
constexpr const char* kSurroundSpeakers[] = {"FL", "FR", "C", "SL", "SR", "RC"};

// Never destroyed: at exit there is no reason to call into a renderer that may have crashed.
auto& g_spatialAudioEngine = *new SpatialAudioEngine;

// The renderer's last warning or error. It logs only inside calls made under the engine's lock.
std::string g_steamAudioLog;

void SteamAudioLogCallback(binaural::LogLevel level, const char* message) {
    if (level == binaural::kLogWarning || level == binaural::kLogError) g_steamAudioLog = message ? message : "(null)";
}

// Fits the library's release functions, which take the address of a pointer, to the smart
// pointers, which pass the pointer itself.
template <auto Release, typename Object>
void ReleaseWith(Object* object) {
    (LoadSpatialLibrary()->*Release)(&object);
}

std::string DescribeContextError(int error) {
    return FormatText("Steam Audio context creation failed (error %d)", error) +
           (g_steamAudioLog.empty() ? ". phonon.dll may be corrupt or incompatible." : ": " + g_steamAudioLog);
}

std::string DescribeHrtfError(int error, int rate) {
    if (!g_steamAudioLog.empty())
        return FormatText("HRTF creation failed (error %d): %s", error, g_steamAudioLog.c_str());
    return FormatText("HRTF creation failed (error %d, sample rate %d Hz). The audio format may be unsupported.", error,
                      rate);
}

std::string DescribeEffectError(int error, SpatialMode mode, const char* speaker) {
    return mode == SpatialMode::kSurround
               ? FormatText("5.1 Surround mode: binaural effect (%s) creation failed (error %d).", speaker, error)
               : FormatText("Binaural effect (%s) creation failed (error %d).", speaker, error);
}

std::string DescribeCrash(std::uint32_t code) {
    if (code == 0xC0000005) {
        return FormatText(
            "Steam Audio crashed with an access violation (0x%08X) during processing. "
            "phonon.dll may be incompatible with this system.",
            code);
    }
    if (code == 0xC000001D || code == 0xC000001E) {
        return FormatText(
            "Steam Audio crashed with an illegal instruction (0x%08X). "
            "Your CPU may not support the required instruction set.",
            code);
    }
    // Visual C++'s delay loading raises codes with this upper half: 0xC06D007E, for a module not
    // found, gives 0xC06D here.
    if (code >> 16 == 0xC06D) {
        return FormatText(
            "Steam Audio failed to load a required DLL (0x%08X). phonon.dll may have missing dependencies.", code);
    }
    return FormatText(
        "Steam Audio crashed during processing (exception 0x%08X). phonon.dll may be incompatible or corrupt.", code);
}

}  // namespace

bool SpatialAudioEngine::InitSpatialAudio(int rate) {
    const std::lock_guard lock(lock_);
    error_text_.clear();
    // Worked out before the rate is overwritten. The same rate again keeps the context and the
    // HRTF; going from 44100 to 48000 builds both anew.
    const bool keepsObjects = initialised_ && rate == audio_.rate;
    audio_.rate = rate;
    // The effects are new in any case: the old ones still ring with the stream before.
    initialised_ = (keepsObjects || CreateObjects()) && CreateEffects() && WarmUp();
    return initialised_;
}

void SpatialAudioEngine::SetSpatialAudioMode(SpatialMode mode) {
    const std::lock_guard lock(lock_);
    if (mode == mode_) return;
    mode_ = mode;
    // The number of effects depends on the mode, so both change under one lock. If the engine is
    // not ready, only the mode is noted, and the next InitSpatialAudio makes the effects.
    initialised_ = initialised_ && CreateEffects();
}

// Nothing is released here, so no call goes into the renderer that has just crashed. The cleared
// flag makes the next InitSpatialAudio start from CreateObjects.
int SpatialAudioEngine::Abandon() {
    initialised_ = false;
    return stage_;
}

bool SpatialAudioEngine::CreateObjects() {
    Release();
    library_ = LoadSpatialLibrary();
    if (!library_) {
        return Fail(
            "Failed to load phonon.dll from lib\\ folder. "
            "Make sure phonon.dll is in the lib subfolder next to Lirabel.exe.");
    }
    // An old message must not pass for the reason of a new failure.
    g_steamAudioLog.clear();

    const binaural::ContextSettings contextSettings{.log = SteamAudioLogCallback};
    binaural::Context* context = nullptr;
    if (const int error = library_->create_context(&contextSettings, &context))
        return Fail(DescribeContextError(error));
    // Owned from here on, so that Fail frees it when the HRTF cannot be made.
    context_ = {context, ReleaseWith<&SpatialLibrary::release_context>};

    const binaural::HrtfSettings hrtfSettings;
    binaural::Hrtf* hrtf = nullptr;
    if (const int error = library_->create_hrtf(context, &audio_, &hrtfSettings, &hrtf)) {
        return Fail(DescribeHrtfError(error, audio_.rate));
    }
    hrtf_ = {hrtf, ReleaseWith<&SpatialLibrary::release_hrtf>};
    return true;
}

bool SpatialAudioEngine::CreateEffects() {
    using Names = std::span<const char* const>;
    effects_.clear();
    // The first frame played is silent, since nothing has been rendered yet. input_ needs no
    // clearing: it is filled whole before it is read.
    output_ = {};
    position_ = 0;
    const binaural::EffectSettings settings{hrtf_.get()};
    for (const char* speaker : mode_ == SpatialMode::kSurround ? Names(kSurroundSpeakers) : Names(kBinauralSpeakers)) {
        binaural::Effect* effect = nullptr;
        if (const int error = library_->create_effect(context_.get(), &audio_, &settings, &effect)) {
            return Fail(DescribeEffectError(error, mode_, speaker));
        }
        effects_.emplace_back(effect, ReleaseWith<&SpatialLibrary::release_effect, binaural::Effect>);
    }
    return true;
}

// A renderer that cannot run on this computer crashes here, where the user can be shown why.
bool SpatialAudioEngine::WarmUp() {
    speaker_ = {};
    const std::uint32_t code = win::RunGuarded([this] {
        // The result stays in ears_ and is not mixed into output_, so it is never heard.
        for (const auto& effect : effects_) ApplyEffect(effect.get(), {0, 0, -1});
    });
    return code == 0 || Fail(DescribeCrash(code));
}

bool SpatialAudioEngine::Fail(std::string errorText) {
    error_text_ = std::move(errorText);
    Release();
    return false;
}

void SpatialAudioEngine::Release() {
    initialised_ = false;
    // The effects were made with the context and the HRTF, and the HRTF with the context, so they
    // go in the opposite order.
    effects_.clear();
    hrtf_.reset();
    context_.reset();
}

// `samples` is interleaved and must hold whole pairs. A frame may begin in one call and end in a
// later one, as position_ carries over.
void SpatialAudioEngine::ProcessSpatialAudio(std::span<float> samples, float blend) {
    for (std::size_t i = 0; i < samples.size(); i += kSides) {
        stage_ = position_ == 0 ? kFill : kDeinterleave;
        for (int side = 0; side < kSides; ++side) {
            float& sample = samples[i + side];
            // Kept before it is overwritten. The rendered part comes from the frame before: with a
            // blend of 0.25, a rendered 0.4 and an incoming 0.8 give 0.1 + 0.6 = 0.7.
            input_[side][position_] = sample;
            sample = blend * output_[side][position_] + (1 - blend) * sample;
        }
        if (++position_ < kFrameSize) continue;
        position_ = 0;
        if (mode_ == SpatialMode::kSurround) {
            RenderVirtualSurround();
        } else {
            RenderBinauralStereo();
        }
    }
    stage_ = kDone;
}

void SpatialAudioEngine::RenderBinauralStereo() {
    stage_ = kBinaural;
    // Read once a frame, so a change is heard only from the next frame rendered.
    RenderSpeakers(
        PlaceBinauralSpeakers(GetEffectParameterValue(kSpatialWidth), GetEffectParameterValue(kSpatialRotation)));
}

void SpatialAudioEngine::RenderVirtualSurround() {
    stage_ = kSurround;
    RenderSpeakers(PlaceSurroundSpeakers(GetEffectParameterValue(kSpatialWidth),
                                         GetEffectParameterValue(kSpatialRotation),
                                         IsEffectSwitchOn(kSpatialRearSpeaker)));
}

void SpatialAudioEngine::RenderSpeakers(std::span<const VirtualSpeaker> speakers) {
    const binaural::Vector listener{GetEffectParameterValue(kSpatialX), GetEffectParameterValue(kSpatialY),
                                    GetEffectParameterValue(kSpatialZ)};
    output_ = {};
    for (std::size_t index = 0; index < speakers.size(); ++index) {
        const VirtualSpeaker& speaker = speakers[index];
        // A silent speaker is not rendered, but the index still moves on, so the others keep their
        // own effects.
        if (speaker.gain == 0) continue;
        // Makes the speaker's mono feed: shares of 0.5 and 0.5 turn 0.6 left and 0.2 right into
        // 0.4.
        std::ranges::transform(input_[0], input_[1], speaker_.begin(), [&](float left, float right) {
            return speaker.from_left * left + speaker.from_right * right;
        });
        ApplyEffect(effects_[index].get(), ComputeSourceDirection(speaker.azimuth, listener));
        for (int side = 0; side < kSides; ++side) {
            for (int i = 0; i < kFrameSize; ++i) output_[side][i] += speaker.gain * ears_[side][i];
        }
    }
}

// From speaker_ to ears_.
void SpatialAudioEngine::ApplyEffect(binaural::Effect* effect, binaural::Vector direction) {
    float* inputChannels[] = {speaker_.data()};
    float* outputChannels[] = {ears_[0].data(), ears_[1].data()};
    // The buffers only point at the arrays, so the renderer writes straight into ears_, which the
    // next speaker overwrites.
    const binaural::AudioBuffer input{1, kFrameSize, inputChannels};
    binaural::AudioBuffer output{kSides, kFrameSize, outputChannels};
    const binaural::EffectParameters parameters{.direction = direction, .hrtf = hrtf_.get()};
    library_->apply_effect(effect, &parameters, &input, &output);
}

SpatialAudioEngine& GetSpatialAudioEngine() { return g_spatialAudioEngine; }
