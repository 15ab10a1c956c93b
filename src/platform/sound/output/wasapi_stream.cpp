#include "platform/sound/output/wasapi_stream.h"

#include <mmreg.h>

#include <algorithm>

#include "platform/win/handles.h"

namespace sound {
namespace {

// Short enough for every key to be heard at once, long enough to ride out a busy machine.
constexpr REFERENCE_TIME kBufferTime = 40 * 10'000;
// The buffer is topped up once a device period, and at least this often, so that a turn that comes late on a busy
// machine still finds sound queued.
constexpr std::int64_t kLongestPeriodMs = 10;
constexpr auto kDeadAfter = std::chrono::seconds(2);
constexpr GUID kFloatSamples = {WAVE_FORMAT_IEEE_FLOAT, 0, 0x10, {0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71}};

// The system's own rate and speakers, so that it has nothing to convert. A bank of many outputs gets stereo.
DeviceFormat FormatFor(const WAVEFORMATEX& mix) {
    const int channels = mix.nChannels >= 1 && mix.nChannels <= kMaxChannels ? mix.nChannels : 2;
    DeviceFormat format{static_cast<int>(mix.nSamplesPerSec), 0};
    if (mix.wFormatTag == WAVE_FORMAT_EXTENSIBLE) {
        format.speakers = reinterpret_cast<const WAVEFORMATEXTENSIBLE&>(mix).dwChannelMask;
    }
    if (format.Channels() != channels) format.speakers = StandardSpeakers(channels);
    return format;
}

WAVEFORMATEXTENSIBLE Describe(DeviceFormat format) {
    WAVEFORMATEXTENSIBLE wave{};
    wave.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    wave.Format.nChannels = static_cast<WORD>(format.Channels());
    wave.Format.nSamplesPerSec = format.rate;
    wave.Format.wBitsPerSample = wave.Samples.wValidBitsPerSample = 32;
    wave.Format.nBlockAlign = wave.Format.nChannels * sizeof(float);
    wave.Format.nAvgBytesPerSec = wave.Format.nBlockAlign * format.rate;
    wave.Format.cbSize = sizeof wave - sizeof wave.Format;
    wave.dwChannelMask = format.speakers;
    wave.SubFormat = kFloatSamples;
    return wave;
}

}  // namespace

std::unique_ptr<WasapiStream> WasapiStream::Open(IMMDevice& device) {
    std::unique_ptr<WasapiStream> stream(new WasapiStream);
    ComPtr<IAudioClient>& client = stream->client_;
    if (FAILED(device.Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, &client))) return nullptr;

    WAVEFORMATEX* mix = nullptr;
    if (FAILED(client->GetMixFormat(&mix))) return nullptr;
    stream->format_ = FormatFor(*win::ComMemory<WAVEFORMATEX>(mix));

    const WAVEFORMATEXTENSIBLE wave = Describe(stream->format_);
    const DWORD flags = AUDCLNT_STREAMFLAGS_AUTOCONVERTPCM | AUDCLNT_STREAMFLAGS_SRC_DEFAULT_QUALITY;
    REFERENCE_TIME period = 0;
    if (FAILED(client->Initialize(AUDCLNT_SHAREMODE_SHARED, flags, kBufferTime, 0, &wave.Format, nullptr)) ||
        FAILED(client->GetBufferSize(&stream->buffer_frames_)) || FAILED(client->GetDevicePeriod(&period, nullptr)) ||
        FAILED(client->GetService(IID_PPV_ARGS(&stream->renderer_)))) {
        return nullptr;
    }
    stream->period_ = std::chrono::milliseconds(std::clamp<std::int64_t>(period / 10'000, 1, kLongestPeriodMs));
    return stream;
}

WasapiStream::Outcome WasapiStream::Fill(Mixer& mixer) {
    UINT32 queued = 0;
    if (FAILED(client_->GetCurrentPadding(&queued))) return Outcome::kFailed;
    const auto now = std::chrono::steady_clock::now();
    if (!running_ || queued < buffer_frames_) last_room_ = now;
    if (now - last_room_ > kDeadAfter) return Outcome::kFailed;
    if (queued < buffer_frames_) {
        const UINT32 frames = buffer_frames_ - queued;
        BYTE* bytes = nullptr;
        if (FAILED(renderer_->GetBuffer(frames, &bytes))) return Outcome::kFailed;
        busy_ = mixer.Render({format_, reinterpret_cast<float*>(bytes), frames, queued});
        if (FAILED(renderer_->ReleaseBuffer(frames, 0))) return Outcome::kFailed;
    }
    if (!running_ && FAILED(client_->Start())) return Outcome::kFailed;
    running_ = true;
    return busy_ ? Outcome::kBusy : Outcome::kIdle;
}

WasapiStream::~WasapiStream() {
    if (running_) client_->Stop();
}

}  // namespace sound
