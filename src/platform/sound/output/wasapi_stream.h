#pragma once

#include <windows.h>

#include <audioclient.h>

#include <chrono>
#include <memory>

#include "platform/sound/output/mixer.h"
#include "platform/sound/output/wasapi_devices.h"

namespace sound {

// A shared-mode stream on one device, for the thread that opened it. It is polled rather than driven by an event: the
// device's event is set by the system's sound service, and under Wine every set and every wait for it go through Wine's
// server, which now and then stops answering for longer than the device buffer lasts. Polling asks nothing of it.
class WasapiStream {
public:
    enum class Outcome { kBusy, kIdle, kFailed };

    // Null on failure.
    static std::unique_ptr<WasapiStream> Open(IMMDevice& device);
    ~WasapiStream();

    // Fills the room in the device's buffer, and starts the device the first time. A running device that has made no
    // room for a while is taken to be gone.
    Outcome Fill(Mixer& mixer);
    // How long the device takes to make room for another block, and so how often it is to be filled.
    std::chrono::milliseconds Period() const { return period_; }

private:
    WasapiStream() = default;

    ComPtr<IAudioClient> client_;
    ComPtr<IAudioRenderClient> renderer_;
    DeviceFormat format_;
    UINT32 buffer_frames_ = 0;
    std::chrono::milliseconds period_{};
    std::chrono::steady_clock::time_point last_room_;
    bool running_ = false;
    bool busy_ = true;
};

}  // namespace sound
