/*
 * Adapts a callback that counts in bytes to a source that counts in float frames, with no known
 * length and no seeking but to frame 0.
 */
#pragma once

#include <algorithm>

#include "platform/sound/sound.h"
#include "platform/sound/source.h"

namespace sound {

// The samples that a stream procedure of the player delivers.
class UserSource : public Source {
public:
    UserSource(SoundHandle stream, Format format, STREAMPROC* proc, void* user)
        : stream_(stream), proc_(proc), user_(user) {
        info_.format = format;
    }

    const SourceInfo& Info() const override { return info_; }
    std::optional<std::int64_t> Length() const override { return std::nullopt; }
    bool Seek(std::int64_t frame) override { return frame == 0; }

    ReadResult Read(float* samples, std::size_t frames) override {
        const std::size_t frameBytes = info_.format.channels * sizeof(float);
        const std::uint32_t answer = proc_(stream_, samples, static_cast<std::uint32_t>(frames * frameBytes), user_);
        ReadResult result;
        // The end flag is masked off before the division, which drops a partial frame: 20 bytes of
        // stereo at 8 per frame give 2 frames.
        result.frames = std::min(frames, (answer & ~BASS_STREAMPROC_END) / frameBytes);
        if (result.frames == 0) result.state = ReadState::kStarved;
        // Tested last, so that an end outranks starvation when both apply.
        if (answer & BASS_STREAMPROC_END) result.state = ReadState::kEnded;
        return result;
    }

private:
    const SoundHandle stream_;
    STREAMPROC* const proc_;
    void* const user_;
    SourceInfo info_;
};

}  // namespace sound
