#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "platform/sound/midi/song.h"
#include "platform/sound/midi/sound_font.h"

namespace sound::midi {

// The samples of a font that one song plays. A thread loads them in the order in which the song needs them, so opening
// waits for none and rendering hardly ever does.
class SampleBank {
public:
    // The song outlives the bank.
    SampleBank(std::shared_ptr<SoundFont> font, const Song& song);

    const FontIndex& Index() const { return font_->Index(); }
    // Loads the sample now if the thread has not come to it yet. It lives as long as the bank; a damaged one is empty.
    const midi::Sample& Sample(std::size_t number);

private:
    struct Slot {
        std::mutex mutex;
        std::optional<midi::Sample> sample;
    };

    void LoadAhead(const std::stop_token& stop, const Song& song);

    const std::shared_ptr<SoundFont> font_;
    std::vector<Slot> slots_;
    std::atomic<std::int64_t> frames_allowed_;
    std::jthread loader_;  // last, so that it ends first
};

}  // namespace sound::midi
