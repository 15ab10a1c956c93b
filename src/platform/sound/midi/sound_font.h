#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <mutex>

#include "platform/sound/midi/font_index.h"
#include "platform/sound/midi/sample_decoder.h"

namespace sound {

// An SF2 or SF3 file. Only its index is in memory; the file stays open for the samples. Any thread may use it.
class SoundFont {
public:
    // A stretch of the file.
    struct Extent {
        std::uint64_t start = 0;
        std::uint64_t size = 0;
    };

    // Null when the bytes are no usable font.
    static std::shared_ptr<SoundFont> Open(std::unique_ptr<std::istream> file);
    SoundFont(std::unique_ptr<std::istream> file, Extent sampleData, midi::FontIndex index);

    const midi::FontIndex& Index() const { return index_; }
    std::uint64_t SampleDataSize() const { return sample_data_.size; }
    // Reads and decodes a sample of the index. Empty when it is damaged or longer than `maxFrames`.
    midi::SampleData ReadSample(std::size_t number, std::size_t maxFrames);

private:
    const Extent sample_data_;
    const midi::FontIndex index_;

    std::mutex file_mutex_;
    const std::unique_ptr<std::istream> file_;
};

}  // namespace sound
