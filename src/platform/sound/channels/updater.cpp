#include "platform/sound/channels/updater.h"

#include <algorithm>
#include <thread>

namespace sound {

Updater::Updater() { std::thread(&Updater::Run, this).detach(); }

void Updater::Add(std::weak_ptr<Client> client) {
    std::lock_guard guard(mutex_);
    std::erase_if(clients_, [](const auto& other) { return other.expired(); });
    clients_.push_back(std::move(client));
}

void Updater::Wake() {
    {
        std::lock_guard guard(mutex_);
        woken_ = true;
    }
    wake_.notify_one();
}

void Updater::Run() {
    for (Delay delay = kWhenWoken;;) {
        const auto clients = AwaitTurn(delay);
        delay = kWhenWoken;
        for (const auto& weak : clients) {
            if (const auto client = weak.lock()) delay = std::min(delay, client->Update());
        }
    }
}

std::vector<std::weak_ptr<Updater::Client>> Updater::AwaitTurn(Delay delay) {
    std::unique_lock guard(mutex_);
    if (delay == kWhenWoken) {
        wake_.wait(guard, [&] { return woken_; });
    } else if (delay > Delay::zero() && !woken_) {
        // Without a predicate: with one the wait would be renewed whenever the system's timer ends it a little early.
        wake_.wait_for(guard, delay);
    }
    woken_ = false;
    return clients_;
}

}  // namespace sound
