/*
 * Sums voices for the device thread while other threads add them. Add puts a voice into `added_`;
 * Render moves it to `playing_`, which it walks without the lock, and hands retired voices that
 * have gone silent to `finished_`, for the next Add to free.
 */
#include "platform/sound/output/mixer.h"

#include <algorithm>

#include "platform/sound/channels/samples.h"

namespace sound {

void Mixer::SetOutput(std::unique_ptr<Output> output) {
    {
        std::lock_guard guard(mutex_);
        output_.swap(output);
    }
    // Closed outside the lock: this ends the device's thread, which may be waiting for the mutex
    // in Render.
    output.reset();
    device_lost_ = false;
}

bool Mixer::HasOutput() const {
    std::lock_guard guard(mutex_);
    return output_ != nullptr;
}

void Mixer::WakeDevice() {
    std::lock_guard guard(mutex_);
    if (output_) output_->Wake();
}

void Mixer::Add(std::shared_ptr<Voice> voice) {
    Voices node{std::move(voice)};
    // Declared before the guard, so these voices are destroyed after the unlock and do not hold up
    // the device thread.
    Voices dropped;
    std::lock_guard guard(mutex_);
    dropped.swap(finished_);
    // Those that were freed while the device slept have never been heard.
    added_.remove_if([](const auto& other) { return other->IsRetired(); });
    added_.splice(added_.end(), node);
}

bool Mixer::Render(const DeviceBlock& block) {
    const DenormalsFlushed flushed;
    {
        std::lock_guard guard(mutex_);
        playing_.splice(playing_.end(), added_);
    }

    const std::span samples(block.samples, block.frames * block.format.Channels());
    std::ranges::fill(samples, 0.0f);
    bool busy = false;
    for (auto next = playing_.begin(); next != playing_.end();) {
        // Steps on first, since the splice below moves this node to another list.
        const auto voice = next++;
        if ((*voice)->Render(block)) {
            busy = true;
        } else if ((*voice)->IsRetired()) {
            std::lock_guard guard(mutex_);
            finished_.splice(finished_.end(), playing_, voice);
        }
    }
    for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
    return busy;
}

}  // namespace sound
