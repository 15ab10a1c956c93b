#pragma once

#include <atomic>
#include <functional>
#include <list>
#include <memory>

#include "platform/sound/effects/effect.h"
#include "platform/sound/sound.h"
#include "platform/sound/threads/fair_lock.h"

namespace sound {

// A DSP of the player, or one of the layer's effects.
struct Stage {
    SoundHandle handle = 0;
    int priority = 0;
    DSPPROC* proc = nullptr;
    void* user = nullptr;
    std::unique_ptr<Effect> effect{};
};

// The stages that one thread runs on a channel's blocks. Any thread may call, and so may a stage. All but Reset wait
// for a block in progress on another thread.
class DspChain {
public:
    DspChain(SoundHandle channel, int channels) : channel_(channel), channels_(channels) {}

    void Add(Stage stage);
    void Remove(SoundHandle stage);
    // No stage runs any more, whatever is added.
    void Close();
    // The result of `use`; false when the stage is no effect.
    bool WithEffect(SoundHandle stage, const std::function<bool(Effect&)>& use);
    // The effects forget what they have heard before they get the next block.
    void Reset() { reset_due_ = true; }

    // Keeps the stages as they are for as long as it takes to fetch a block and process it.
    std::unique_lock<FairLock> Hold() { return std::unique_lock(lock_); }
    // Does not allocate. No garbage gets into a stage or out of the chain.
    void Process(float* samples, std::size_t frames);

private:
    void RemoveWhere(const std::function<bool(const Stage&)>& matches);

    const SoundHandle channel_;
    const int channels_;
    std::atomic<bool> reset_due_ = false;

    FairLock lock_;
    std::list<Stage> stages_;  // in running order; one that was removed during a block stays a while with handle 0
    bool processing_ = false;
    bool closed_ = false;
};

}  // namespace sound
