/*
 * Passes a source's frames on unchanged, stamps each piece with a running frame count and attaches
 * tags when they are due. After the end, Read answers with empty ended pieces and leaves the
 * source alone until a Seek succeeds.
 */
#include "platform/sound/channels/source_feed.h"

#include <utility>

#include "platform/sound/sound.h"

namespace sound {

SourceFeed::SourceFeed(std::unique_ptr<Source> source) : source_(std::move(source)) {
    const Tags& tags = source_->Info().tags;
    // An Ogg station names its song in the comments.
    const bool hasTitle = tags.contains(BASS_TAG_META) || (tags.contains(BASS_TAG_OGG) && !source_->Length());
    // Without a title tags_ stays null, and the first piece then carries none.
    if (hasTitle) tags_ = std::make_shared<Tags>(tags);
}

Piece SourceFeed::Read(float* samples, std::size_t frames) {
    // Taken before the count moves on, so it is the place of the piece's first frame: after 512
    // frames from 1000, the next piece is at 1512.
    Piece piece{.state = ReadState::kEnded, .position = static_cast<double>(position_)};
    if (ended_) return piece;

    ReadResult result = source_->Read(samples, frames);
    piece.frames = result.frames;
    piece.state = result.state;
    position_ += result.frames;
    ended_ = result.state == ReadState::kEnded;
    if (result.new_tags) {
        tags_ = std::make_shared<Tags>(std::move(*result.new_tags));
        tags_due_ = true;
    }
    // The frame count is tested first, so an empty piece does not use up tags that are due.
    if (piece.frames > 0 && std::exchange(tags_due_, false)) piece.new_tags = tags_;
    return piece;
}

bool SourceFeed::Seek(std::int64_t frame) {
    // A failed seek leaves the position and the end as they were.
    if (!source_->Seek(frame)) return false;
    position_ = frame;
    ended_ = false;
    tags_due_ = true;  // the piece that carried them may be dropped unheard
    return true;
}

std::optional<float> SourceFeed::Attribute(std::uint32_t attribute) const {
    const SourceInfo& info = source_->Info();
    if (attribute == BASS_ATTRIB_BITRATE && info.bitrate > 0) return info.bitrate;
    if (attribute == BASS_ATTRIB_VBR) return info.variable_bitrate ? 1.0f : 0.0f;
    return std::nullopt;
}

}  // namespace sound
