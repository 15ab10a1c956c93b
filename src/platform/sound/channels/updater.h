#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/sound/threads/wake_signal.h"

namespace sound {

// The update thread: it keeps the playback buffers filled, and sleeps for good while nothing plays.
class Updater {
public:
    using Delay = std::chrono::milliseconds;
    static constexpr Delay kWhenWoken = Delay::max();

    class Client {
    public:
        // Does a short piece of work and says when the next is due.
        virtual Delay Update() = 0;

    protected:
        ~Client() = default;
    };

    Updater();

    void Add(std::weak_ptr<Client> client);
    // Has every client updated at once. It does not allocate.
    void Wake();

private:
    void Run();
    std::vector<std::weak_ptr<Client>> AwaitTurn(Delay delay);

    WakeSignal wake_;
    std::mutex mutex_;
    std::vector<std::weak_ptr<Client>> clients_;
};

}  // namespace sound
