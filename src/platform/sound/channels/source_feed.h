#pragma once

#include "platform/sound/channels/feed.h"

namespace sound {

// A source as it is. A title that the source has from the start comes with its first frames, like any later one.
class SourceFeed : public Feed {
public:
    explicit SourceFeed(std::unique_ptr<Source> source);

    Piece Read(float* samples, std::size_t frames) override;
    bool Seek(std::int64_t frame) override;
    std::optional<std::int64_t> Length() const override { return source_->Length(); }
    std::optional<float> Attribute(std::uint32_t attribute) const override;

    Source& GetSource() { return *source_; }

private:
    const std::unique_ptr<Source> source_;
    std::int64_t position_ = 0;
    bool ended_ = false;
    std::shared_ptr<const Tags> tags_;  // the latest that are worth announcing
    bool tags_due_ = true;
};

}  // namespace sound
