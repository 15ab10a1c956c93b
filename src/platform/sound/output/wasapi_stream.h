#pragma once

#include <windows.h>

#include <audioclient.h>

#include <memory>

#include "platform/sound/output/mixer.h"
#include "platform/sound/output/wasapi_devices.h"

namespace sound {

// A shared-mode stream on one device, for the thread that opened it.
class WasapiStream {
public:
    enum class Outcome { kBusy, kIdle, kFailed };

    // Null on failure. The event is set whenever the running device has made room.
    static std::unique_ptr<WasapiStream> Open(IMMDevice& device, HANDLE roomEvent);
    ~WasapiStream();

    // Fills the room in the device's buffer, and starts the device the first time.
    Outcome Fill(Mixer& mixer);

private:
    WasapiStream() = default;

    ComPtr<IAudioClient> client_;
    ComPtr<IAudioRenderClient> renderer_;
    DeviceFormat format_;
    UINT32 buffer_frames_ = 0;
    bool running_ = false;
    bool busy_ = true;
};

}  // namespace sound
