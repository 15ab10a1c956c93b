#include "platform/sound/midi/sample_bank.h"

#include <algorithm>
#include <new>
#include <utility>

#include "platform/sound/midi/performance.h"

namespace sound::midi {
namespace {

// Samples may overlap in the file, and silence compresses to nearly nothing, so a small font could fill any memory.
constexpr std::int64_t kMaxFramesPerStoredByte = 64;
constexpr std::int64_t kMaxFramesInBank = 512 << 20;
constexpr std::int64_t kMaxFramesInSample = 16 << 20;

}  // namespace

SampleBank::SampleBank(std::shared_ptr<SoundFont> font, const Song& song)
    : font_(std::move(font)),
      slots_(Index().samples.size()),
      frames_allowed_(
          std::min(kMaxFramesInBank, static_cast<std::int64_t>(font_->SampleDataSize()) * kMaxFramesPerStoredByte)),
      loader_([this, &song](const std::stop_token& stop) { LoadAhead(stop, song); }) {}

const Sample& SampleBank::Sample(std::size_t number) {
    Slot& slot = slots_[number];
    const std::lock_guard lock(slot.mutex);
    if (slot.sample) return *slot.sample;

    const std::int64_t limit = std::clamp<std::int64_t>(frames_allowed_, 0, kMaxFramesInSample);
    slot.sample = font_->ReadSample(number, limit);
    // A failed decoding counts as what it cost, or the most that it may have, so a font cannot make us try for ever.
    const bool decodedInVain = slot.sample->empty() && Index().samples[number].compressed;
    frames_allowed_ -= decodedInVain ? slot.sample->frames_tried.value_or(limit) : slot.sample->Frames();
    return *slot.sample;
}

void SampleBank::LoadAhead(const std::stop_token& stop, const Song& song) try {
    Performance performance;
    for (const Event& event : song.events) {
        if (stop.stop_requested()) return;
        const Note* note = performance.Apply(event);
        if (!note) continue;
        for (const Layer& layer : FindLayers(Index(), *note, Trigger::kAny)) {
            if (!stop.stop_requested()) Sample(layer.SampleNumber());
        }
    }
} catch (const std::bad_alloc&) {
    // The song goes on with the samples that there was room for.
    frames_allowed_ = 0;
}

}  // namespace sound::midi
