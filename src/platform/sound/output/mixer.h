#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <mutex>

#include "platform/sound/output/output.h"
#include "platform/sound/output/voice.h"

namespace sound {

// Sums the voices for the open device. Any thread may call, except where it says otherwise.
class Mixer {
public:
    // Closes the device that was open before, if any. Null leaves none open. Not for the device thread.
    void SetOutput(std::unique_ptr<Output> output);
    bool HasOutput() const;
    void WakeDevice();

    // The voice is played until it has been retired and has faded out.
    void Add(std::shared_ptr<Voice> voice);

    // For the device thread: fills the block without allocating. False when nothing is left to be heard.
    bool Render(const DeviceBlock& block);
    // While there is no device to play on, everything stalls.
    void SetDeviceLost(bool lost) { device_lost_ = lost; }
    bool IsDeviceLost() const { return device_lost_; }

private:
    using Voices = std::list<std::shared_ptr<Voice>>;

    mutable std::mutex mutex_;
    std::unique_ptr<Output> output_;
    Voices added_;
    Voices finished_;  // until another thread than the device's frees them

    Voices playing_;  // the device thread's own
    std::atomic<bool> device_lost_ = false;
};

}  // namespace sound
