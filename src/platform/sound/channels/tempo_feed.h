#pragma once

#include <mutex>
#include <optional>

#include "platform/sound/channels/source_window.h"
#include "platform/sound/channels/stretcher.h"

namespace sound {

// A decoding channel at another tempo and pitch. While neither differs from the source's there is no stretcher, and
// the samples pass untouched. Where a stretcher starts or ends, the two sounds are lined up and cross-faded.
class TempoFeed : public Feed {
public:
    explicit TempoFeed(std::shared_ptr<DecodingChannel> source);

    Piece Read(float* samples, std::size_t frames) override;
    bool Seek(std::int64_t frame) override;
    std::optional<std::int64_t> Length() const override { return source_->Length(); }
    std::optional<float> Attribute(std::uint32_t attribute) const override;
    bool SetAttribute(std::uint32_t attribute, float value) override;

private:
    TempoSettings WantedSettings() const;
    bool IsNeutral(const TempoSettings& settings) const;
    void FollowSettings();
    void Splice(const TempoSettings& settings);
    void StartAt(std::int64_t frame, const TempoSettings& settings);
    Piece Produce(float* samples, std::size_t frames);
    Piece PassThrough(float* samples, std::size_t frames);
    Piece Stretch(float* samples, std::size_t frames);
    void CrossFade(float* samples, std::size_t frames);

    const std::shared_ptr<DecodingChannel> source_;
    const Format format_;

    mutable std::mutex mutex_;
    TempoSettings wanted_;

    // The reader's own.
    TempoSettings settings_;
    SourceWindow window_;
    std::optional<Stretcher> stretcher_;
    std::int64_t consumed_ = 0;  // the next source frame to pass on or to put into the stretcher
    double position_ = 0;        // the source frame that the next frame delivered stands for
    bool sounding_ = false;      // frames have been delivered since the last seek
    std::vector<float> outgoing_;
    std::size_t faded_ = 0;  // how many samples of outgoing_ have been used
};

}  // namespace sound
