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

void Updater::Wake() { wake_.Raise(); }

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
    // Early when woken, or when the system's timer ends the wait a little short: renewing it for the rest would be
    // late.
    wake_.Await(delay == kWhenWoken ? WakeSignal::kForever : std::max(delay, Delay::zero()));
    std::lock_guard guard(mutex_);
    return clients_;
}

}  // namespace sound
