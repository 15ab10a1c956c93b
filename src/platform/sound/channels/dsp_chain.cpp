/*
 * Keeps the stages in priority order and runs them in place over each block. The lock covers both
 * the list and the run, and the thread that has it can take it again, which Close relies on and
 * which lets a stage change its own chain. A stage removed during a block only gets handle 0,
 * since the loop may be standing on it.
 */
#include "platform/sound/channels/dsp_chain.h"

#include <algorithm>

#include "platform/sound/channels/samples.h"

namespace sound {

// Nodes are made and freed outside the lock, for which the device thread may be waiting.

void DspChain::Add(Stage stage) {
    const int priority = stage.priority;
    std::list<Stage> added;
    added.push_back(std::move(stage));
    std::lock_guard guard(lock_);
    if (closed_) return;
    // The new stage goes before the first one of lower priority, so equals run in the order they
    // were added: 3 added to 5, 3, 1 lands between 3 and 1. Splicing moves the node without
    // allocating.
    stages_.splice(std::ranges::find_if(stages_, [=](const Stage& other) { return other.priority < priority; }), added);
}

void DspChain::Remove(SoundHandle stage) {
    RemoveWhere([=](const Stage& other) { return other.handle == stage; });
}

void DspChain::Close() {
    std::lock_guard guard(lock_);
    closed_ = true;
    RemoveWhere([](const Stage&) { return true; });
}

void DspChain::RemoveWhere(const std::function<bool(const Stage&)>& matches) {
    // Declared before the guard, so the nodes are freed after this guard lets go.
    std::list<Stage> removed;
    std::lock_guard guard(lock_);
    for (auto next = stages_.begin(); next != stages_.end();) {
        // The iterator moves on first, because splicing takes the current node to the other list.
        const auto stage = next++;
        if (matches(*stage)) stage->handle = 0;
        // This also sweeps out stages that an earlier removal could only mark.
        if (stage->handle == 0 && !processing_) removed.splice(removed.end(), stages_, stage);
    }
}

bool DspChain::WithEffect(SoundHandle stage, const std::function<bool(Effect&)>& use) {
    std::lock_guard guard(lock_);
    const auto found = std::ranges::find(stages_, stage, &Stage::handle);
    return found != stages_.end() && found->effect && use(*found->effect);
}

void DspChain::Process(float* samples, std::size_t frames) {
    // An empty block leaves a due reset for the next real one.
    if (frames == 0) return;
    const std::span block(samples, frames * channels_);
    std::lock_guard guard(lock_);
    const bool reset = reset_due_.exchange(false);
    SilenceGarbage(block);
    processing_ = true;
    for (Stage& stage : stages_) {
        if (stage.handle == 0) continue;
        if (stage.effect) {
            if (reset) stage.effect->Reset();
            stage.effect->Process(samples, frames);
        } else {
            // The length is in bytes: 441 stereo frames are 3528.
            stage.proc(stage.handle, channel_, samples, static_cast<std::uint32_t>(block.size_bytes()), stage.user);
        }
        SilenceGarbage(block);
    }
    processing_ = false;
}

}  // namespace sound
