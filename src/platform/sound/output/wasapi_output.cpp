// The device thread, and BASS_Init, which starts it.
#include <windows.h>

#include <avrt.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "platform/sound/api/errors.h"
#include "platform/sound/config.h"
#include "platform/sound/output/wasapi_stream.h"
#include "platform/sound/threads/immortal.h"
#include "platform/sound/threads/wake_signal.h"
#include "platform/win/handles.h"

namespace sound {
namespace {

using Clock = std::chrono::steady_clock;
using Outcome = WasapiStream::Outcome;
using namespace std::chrono_literals;

// The device runs on through short silences, such as the one between two tracks, since many are slow to start.
// After that it is closed, so that a pause costs nothing.
constexpr auto kLinger = 1s;
// When closing, the time that the last sound gets to fade out.
constexpr auto kDrainLimit = 150ms;
// The system takes a moment to choose a new default. While it has none, it is asked less often.
constexpr auto kSettle = 100ms;
constexpr auto kRetry = 500ms;

// The system's timer is coarse unless a program asks for more, and the device is filled on it while it plays. It is
// asked of the system's own layer, which every process has loaded, rather than of the multimedia library: that
// library brings in another that reads a tree of the registry as it loads, which under Wine means some eighty calls
// to its server on the way to the first sound, each slower the busier the machine.
class FineTimer {
public:
    FineTimer() {
        if (Set()) fine_ = Set()(kOneMillisecond, TRUE, &reached_) >= 0;
    }
    ~FineTimer() {
        if (fine_) Set()(kOneMillisecond, FALSE, &reached_);
    }
    FineTimer(const FineTimer&) = delete;
    FineTimer& operator=(const FineTimer&) = delete;

private:
    using SetResolution = LONG WINAPI(ULONG resolution, BOOLEAN set, ULONG* reached);
    static constexpr ULONG kOneMillisecond = 10'000;  // in 100 ns

    static SetResolution* Set() {
        static SetResolution* const set = [] {
            SetResolution* found = nullptr;
            win::FindEntryPoint(GetModuleHandleW(L"ntdll.dll"), "NtSetTimerResolution", found);
            return found;
        }();
        return set;
    }

    bool fine_ = false;
    ULONG reached_ = 0;
};

// Notes that devices have come or gone, or that the default has moved. The system calls it on threads of its own.
class DeviceWatcher final : public IMMNotificationClient {
public:
    explicit DeviceWatcher(IMMDeviceEnumerator& enumerator) : enumerator_(enumerator) {
        enumerator_.RegisterEndpointNotificationCallback(this);
    }
    ~DeviceWatcher() { enumerator_.UnregisterEndpointNotificationCallback(this); }

    bool TakeChange() { return changed_.exchange(false); }

    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        const bool known = id == __uuidof(IUnknown) || id == __uuidof(IMMNotificationClient);
        *object = known ? this : nullptr;
        return known ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 1; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP OnDeviceStateChanged(LPCWSTR, DWORD) override { return NoteChange(); }
    STDMETHODIMP OnDeviceAdded(LPCWSTR) override { return NoteChange(); }
    STDMETHODIMP OnDeviceRemoved(LPCWSTR) override { return NoteChange(); }
    STDMETHODIMP OnDefaultDeviceChanged(EDataFlow, ERole, LPCWSTR) override { return NoteChange(); }
    STDMETHODIMP OnPropertyValueChanged(LPCWSTR, const PROPERTYKEY) override { return S_OK; }

private:
    HRESULT NoteChange() {
        changed_ = true;
        return S_OK;
    }

    IMMDeviceEnumerator& enumerator_;
    std::atomic<bool> changed_ = false;
};

// Plays on the chosen device while that is there, and on the system's default otherwise.
class WasapiOutput : public Output {
public:
    // An empty id chooses the default. `opened` tells whether the chosen device could be opened.
    WasapiOutput(std::wstring chosenId, std::promise<bool> opened)
        : chosen_id_(std::move(chosenId)), thread_(&WasapiOutput::Run, this, std::move(opened)) {}

    ~WasapiOutput() override {
        closing_ = true;
        Wake();
        thread_.join();
    }

    void Wake() override { wake_.Raise(); }

private:
    void Run(std::promise<bool> opened) {
        const win::ComScope com(COINIT_MULTITHREADED);
        const auto enumerator = CreateDeviceEnumerator();
        enumerator_ = enumerator.Get();
        const bool isOpen = enumerator_ && OpenStream(chosen_id_.empty() ? DefaultDeviceId(*enumerator_) : chosen_id_);
        opened.set_value(isOpen);
        if (!isOpen) return;

        DWORD task = 0;
        const win::Owned<HANDLE, AvRevertMmThreadCharacteristics> urgent(
            AvSetMmThreadCharacteristicsW(L"Audio", &task));
        DeviceWatcher watcher(*enumerator_);
        while (!closing_) {
            wake_.Await(WakeSignal::kForever);
            if (!closing_) PlayUntilIdle(watcher);
        }
        stream_.reset();
    }

    void PlayUntilIdle(DeviceWatcher& watcher) {
        const FineTimer timer;
        for (auto lastBusy = Clock::now(); !closing_;) {
            if (watcher.TakeChange() || !stream_) OpenBestDevice();
            const Outcome outcome = stream_ ? stream_->Fill(Immortal<Mixer>()) : Outcome::kFailed;
            if (outcome != Outcome::kIdle) lastBusy = Clock::now();
            if (outcome == Outcome::kIdle && Clock::now() - lastBusy > kLinger) return stream_.reset();

            if (outcome == Outcome::kFailed) {
                stream_.reset();
                wake_.Await(Immortal<Mixer>().IsDeviceLost() ? kRetry : kSettle);
                continue;
            }
            if (wake_.Await(stream_->Period())) lastBusy = Clock::now();
        }
        Drain();
    }

    void Drain() {
        const auto limit = Clock::now() + kDrainLimit;
        while (stream_ && Clock::now() < limit && stream_->Fill(Immortal<Mixer>()) == Outcome::kBusy) {
            std::this_thread::sleep_for(stream_->Period());
        }
    }

    void OpenBestDevice() {
        for (const std::wstring& id : {chosen_id_, DefaultDeviceId(*enumerator_)}) {
            if ((stream_ && id == stream_id_) || OpenStream(id)) break;
        }
        Immortal<Mixer>().SetDeviceLost(!stream_);
    }

    bool OpenStream(const std::wstring& id) {
        const auto device = FindActiveDevice(*enumerator_, id);
        auto stream = device ? WasapiStream::Open(*device.Get()) : nullptr;
        if (!stream) return false;
        stream_ = std::move(stream);
        stream_id_ = id;
        return true;
    }

    const std::wstring chosen_id_;
    WakeSignal wake_;
    std::atomic<bool> closing_ = false;

    // The device thread's own.
    IMMDeviceEnumerator* enumerator_ = nullptr;
    std::unique_ptr<WasapiStream> stream_;
    std::wstring stream_id_;

    std::thread thread_;
};

}  // namespace
}  // namespace sound

using namespace sound;

bool BASS_Init(int device, std::uint32_t frequency) {
    if (!Check(!Immortal<Mixer>().HasOutput(), BASS_ERROR_INIT)) return false;
    if (!Check(IsUsableRate(frequency), BASS_ERROR_FORMAT)) return false;
    const auto id = device == -1 ? std::wstring() : DeviceIdOfNumber(device);
    if (!Check(id.has_value(), BASS_ERROR_DEVICE)) return false;

    std::promise<bool> promise;
    std::future<bool> opened = promise.get_future();
    auto output = std::make_unique<WasapiOutput>(*id, std::move(promise));
    if (!Check(opened.get(), BASS_ERROR_DRIVER)) return false;
    SetMidiRate(static_cast<int>(frequency));
    Immortal<Mixer>().SetOutput(std::move(output));
    return true;
}
