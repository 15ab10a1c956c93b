// tempo_speed FILE ALGORITHM PRESET SEMITONES TEMPO [OUTPUT]: plays the file at that tempo in percent and prints the
// seconds of output for each second that the rendering thread computed, decoding included. With OUTPUT, what it played
// is also written there as raw interleaved stereo floats.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/settings.h"
#include "effects/tempo_processor.h"

namespace {

constexpr float kRate = 44100;
constexpr double kBytesPerSecond = kRate * 2 * sizeof(float);
// Only so that the measurement is over sooner: the device's side runs on another thread.
constexpr float kHurry = 12;

struct Tally {
    double output_seconds = 0;
    double processor_seconds = 0;
    bool keep = false;
    std::vector<float> played;
};

double Seconds(FILETIME time) { return (time.dwHighDateTime * 0x1p32 + time.dwLowDateTime) / 1e7; }

// Runs on the rendering thread after each block.
void Count(SoundHandle, SoundHandle, void* buffer, std::uint32_t length, void* user) {
    Tally& tally = *static_cast<Tally*>(user);
    FILETIME created, ended, inKernel, inProgram;
    GetThreadTimes(GetCurrentThread(), &created, &ended, &inKernel, &inProgram);
    tally.output_seconds += length / kBytesPerSecond;
    tally.processor_seconds = Seconds(inKernel) + Seconds(inProgram);
    const auto* samples = static_cast<const float*>(buffer);
    if (tally.keep) tally.played.insert(tally.played.end(), samples, samples + length / sizeof(float));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 6 || argc > 7 || !BASS_Init(-1, kRate)) return 1;
    g_signalsmithPreset = _wtoi(argv[3]);
    const auto processor = CreateTempoProcessor(_wtoi(argv[2]));
    processor->SetTempo(static_cast<float>(_wtof(argv[5])));
    processor->SetPitch(_wtoi(argv[4]));
    const SoundHandle source = BASS_StreamCreateFile(argv[1], BASS_UNICODE | BASS_STREAM_DECODE | BASS_SAMPLE_FLOAT);
    const SoundHandle output = processor->CreateStream(source, kRate);

    Tally tally;
    tally.keep = argc == 7;
    BASS_ChannelSetDSP(output, Count, &tally, 0);
    BASS_ChannelSetAttribute(output, BASS_ATTRIB_FREQ, kHurry * kRate);
    if (!BASS_ChannelPlay(output, false)) return 1;
    while (BASS_ChannelIsActive(output) != BASS_ACTIVE_STOPPED) Sleep(50);
    BASS_Free();
    std::printf("%f\n", tally.output_seconds / tally.processor_seconds);
    if (!tally.keep) return 0;
    FILE* file = _wfopen(argv[6], L"wb");
    if (!file) return 1;
    const std::size_t written = std::fwrite(tally.played.data(), sizeof(float), tally.played.size(), file);
    return std::fclose(file) == 0 && written == tally.played.size() ? 0 : 1;
}
