// read_source FILE-OR-URL SAMPLES TIMEOUT-MS [font:SOUNDFONT] STEP...: reads a source of the sound layer without a
// device, so that a test can look at single samples. A MIDI file plays through the SoundFont; the most memory that the
// process has used by then is printed with it. The steps are "read:FRAMES", "seek:FRAME" and "download". The samples
// go to the file SAMPLES, and all else is printed, one event a line; "end" comes last.
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>
#include <vector>

#include "platform/sound/midi/midi_source.h"
#include "platform/sound/sources/open.h"

namespace {

using namespace std::chrono_literals;

void PrintTags(const sound::Tags& tags, long long frame) {
    for (const auto& [kind, bytes] : tags) {
        std::printf("tag %lld %u ", frame, kind);
        for (const unsigned char byte : bytes) std::printf("%02x", byte);
        std::printf("\n");
    }
}

void Read(sound::Source& source, long long wanted, std::ofstream& output) {
    constexpr long long kBlockFrames = 1000;
    const int channels = source.Info().format.channels;
    std::vector<float> samples(kBlockFrames * channels);
    long long done = 0;
    for (sound::ReadResult result; done < wanted && result.state != sound::ReadState::kEnded; done += result.frames) {
        result = source.Read(samples.data(), std::min(kBlockFrames, wanted - done));
        if (result.new_tags) PrintTags(*result.new_tags, done);
        output.write(reinterpret_cast<const char*>(samples.data()), result.frames * channels * sizeof(float));
        if (result.state == sound::ReadState::kStarved) std::this_thread::sleep_for(2ms);
    }
    std::printf("read %lld\n", done);
}

void AwaitDownload(sound::Source& source) {
    std::promise<void> arrived;
    source.OnDownloaded([&arrived] { arrived.set_value(); });
    arrived.get_future().wait();
}

sound::OpenResult Open(const std::filesystem::path& address, int timeoutMs,
                       const std::shared_ptr<sound::SoundFont>& font) {
    if (font && sound::IsMidiFile(address)) return sound::OpenMidiSource(address, {font});
    if (!address.native().starts_with(L"http")) return sound::OpenFileSource(address);
    return sound::OpenUrlSource(address.string(), {"Test agent", timeoutMs, 10000, 50});
}

// The last line says that the program got to its end, for when Wine cuts its exit short and its code is lost.
int End() {
    std::printf("end\n");
    return 0;
}

}  // namespace

int wmain(int count, wchar_t** arguments) {
    auto start = std::chrono::steady_clock::now();
    const auto printTime = [&start] {
        const auto now = std::chrono::steady_clock::now();
        std::printf("took %f\n", std::chrono::duration<double>(now - start).count());
        start = now;
    };
    int firstStep = 4;
    std::shared_ptr<sound::SoundFont> font;
    if (count > firstStep && std::wstring_view(arguments[firstStep]).starts_with(L"font:")) {
        font = sound::LoadSoundFont(arguments[firstStep++] + 5);
        std::printf("font %d\n", font != nullptr);
        printTime();
        PROCESS_MEMORY_COUNTERS memory{};
        if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) {
            std::printf("memory %zu %zu\n", memory.PeakWorkingSetSize, memory.PeakPagefileUsage);
        }
    }
    auto [source, error] = Open(arguments[1], std::stoi(arguments[3]), font);
    std::printf("error %d\n", error);
    printTime();
    if (!source) return End();
    const sound::SourceInfo& info = source->Info();
    std::printf("info %d %d %f %d\n", info.format.rate, info.format.channels, info.bitrate, info.variable_bitrate);
    PrintTags(info.tags, 0);

    std::ofstream output(std::filesystem::path(arguments[2]), std::ios::binary);
    for (const std::wstring step : std::vector(arguments + firstStep, arguments + count)) {
        if (step.starts_with(L"read:")) Read(*source, std::stoll(step.substr(5)), output);
        if (step.starts_with(L"seek:") && !source->Seek(std::stoll(step.substr(5)))) std::printf("refused\n");
        if (step == L"download") AwaitDownload(*source);
        printTime();
    }
    std::printf("length %lld\n", source->Length().value_or(-1));
    source.reset();
    printTime();
    return End();
}
