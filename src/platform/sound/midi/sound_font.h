#pragma once

#include <cstdint>
#include <istream>
#include <memory>

#include "platform/sound/midi/font_index.h"
#include "platform/sound/midi/sample_decoder.h"

namespace sound {

// An SF2 or SF3 file, or an SFZ instrument. Only the index is in memory; the samples are read when they are asked
// for. Any thread may use it.
class SoundFont {
public:
    // Reads the samples that the index names. Any thread may call it.
    class SampleReader {
    public:
        virtual ~SampleReader() = default;
        // Empty when the sample is damaged, missing or longer than `maxFrames`.
        virtual midi::Sample Read(const midi::SampleHeader& header, std::size_t number, std::size_t maxFrames) = 0;
    };

    // Null when the bytes are no usable SF2 or SF3 font.
    static std::shared_ptr<SoundFont> Open(std::unique_ptr<std::istream> file);
    // `storedSize` is the size of all the samples where they are kept.
    SoundFont(midi::FontIndex index, std::uint64_t storedSize, std::unique_ptr<SampleReader> samples);

    const midi::FontIndex& Index() const { return index_; }
    std::uint64_t SampleDataSize() const { return stored_size_; }
    midi::Sample ReadSample(std::size_t number, std::size_t maxFrames) {
        return samples_->Read(index_.samples[number], number, maxFrames);
    }

private:
    const midi::FontIndex index_;
    const std::uint64_t stored_size_;
    const std::unique_ptr<SampleReader> samples_;
};

}  // namespace sound
