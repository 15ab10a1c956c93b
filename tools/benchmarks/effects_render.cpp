// effects_render FILE IMPULSE convolution|everything: prints how many times faster than it plays the file is rendered.
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include "core/engine_state.h"
#include "core/text.h"
#include "effects/chain.h"
#include "effects/convolution_reverb.h"

int main(int, char** arguments) {
    if (!BASS_Init(-1, 44100) || !GetConvolutionReverb().LoadImpulseResponse(Utf8ToWide(arguments[2]).c_str()))
        return 1;
    ResetEffectParameters();
    SetDspEffectEnabled(kConvolutionGroup, true);
    // A decoding stream has no playback of its own: data is computed only when asked for, as fast
    // as the processor allows.
    g_outputStream = BASS_StreamCreateFile(Utf8ToWide(arguments[1]).c_str(), BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    if (std::string_view(arguments[3]) == "everything") {
        SetEffectParameterValue(kStereoWidth, 150);
        SetEffectParameterValue(kCenterCancel, 50);
        SetEffectParameterValue(kSpatialMode, 1);
        SetReverbAlgorithm(kI3dl2Reverb);
        for (int group = kEchoGroup; group < kEffectGroupCount; ++group) SetDspEffectEnabled(group, true);
    }
    // Done before the clock starts, so that setting up the effects is not counted.
    ApplyEnabledEffects();

    // 441 stereo frames, which is 10 ms at 44100 Hz.
    std::vector<float> block(2 * 441);
    const auto start = std::chrono::steady_clock::now();
    // The samples are thrown away, since asking for them is what makes the effects run; the call
    // fails at the end of the file.
    while (BASS_ChannelGetData(g_outputStream, block.data(), block.size() * sizeof(float)) != BASS_DATA_FAILED) {
    }
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    const double played =
        BASS_ChannelBytes2Seconds(g_outputStream, BASS_ChannelGetPosition(g_outputStream, BASS_POS_BYTE));
    // A 180 second file rendered in 2 seconds prints 90.
    std::printf("%f\n", played / taken.count());
    BASS_Free();
}
