#include "platform/sound/sources/ogg_demuxer.h"

#include <algorithm>
#include <vector>

#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/ogg_links.h"
#include "platform/sound/sources/container_demuxer.h"

namespace sound {
namespace {

// What files and live streams share: the link being read.
class OggChain : public Demuxer {
public:
    SourceInfo Describe() const override {
        SourceInfo info = link_->Describe();
        info.tags[BASS_TAG_OGG] = comments_;
        return info;
    }
    const AVCodecParameters& Codec() const override { return link_->Codec(); }
    int Section() const override { return links_opened_; }

protected:
    // The present link stays when `bytes` hold no sound.
    bool OpenLink(std::shared_ptr<ByteInput> bytes) {
        std::string comments = PackList(ReadOggComments(*bytes));
        auto link = OpenContainer(*bytes, *av_find_input_format("ogg"));
        if (!link) return false;
        link_ = std::move(link);
        link_bytes_ = std::move(bytes);
        comments_ = std::move(comments);
        ++links_opened_;
        return true;
    }
    Demuxer& Link() const { return *link_; }

private:
    std::shared_ptr<ByteInput> link_bytes_;
    std::unique_ptr<Demuxer> link_;
    std::string comments_;
    int links_opened_ = 0;
};

class LiveOgg final : public OggChain {
public:
    explicit LiveOgg(ByteInput& stream) : stream_(stream) {}

    bool Open(std::optional<std::int64_t> start) {
        for (; start; start = newest_->FindNextLink()) {
            newest_ = std::make_shared<LiveOggLink>(stream_, *start);
            if (OpenLink(newest_)) return true;
        }
        return false;
    }

    std::optional<Ticks> Duration() const override { return {}; }
    bool Seek(Ticks) override { return false; }

    bool Read(AVPacket& packet) override {
        while (!Link().Read(packet)) {
            if (!Open(newest_->FindNextLink())) return false;
        }
        return true;
    }

private:
    ByteInput& stream_;
    std::shared_ptr<LiveOggLink> newest_;
};

class OggFile final : public OggChain {
public:
    explicit OggFile(ByteInput& file) : file_(file) {}

    bool Open(std::int64_t start) {
        const std::int64_t size = *file_.Size();
        for (std::int64_t end; start < size; start = end) {
            end = file_.Cost() == Access::kSequential ? size : FindOggLinkEnd(file_, start);
            if (!OpenLink(std::make_shared<InputSlice>(file_, start, end))) continue;
            current_ = links_.size();
            links_.push_back({start, end, duration_});
            duration_ = av_sat_add64(duration_, Link().Duration().value_or(0));
        }
        return !links_.empty() && (current_ == 0 || Enter(0));
    }

    std::optional<Ticks> Duration() const override { return duration_ > 0 ? std::optional(duration_) : std::nullopt; }

    bool Read(AVPacket& packet) override {
        while (!Link().Read(packet)) {
            if (current_ + 1 == links_.size() || !Enter(current_ + 1)) return false;
        }
        if (packet.pts != AV_NOPTS_VALUE) packet.pts = packet.dts = av_sat_add64(packet.pts, links_[current_].time);
        return true;
    }

    bool Seek(Ticks time) override {
        const auto after = std::ranges::upper_bound(links_, std::max<Ticks>(time, 0), {}, &Extent::time);
        const std::size_t index = after - links_.begin() - 1;
        // A link opened afresh is the surest way to its first sample.
        const Ticks inside = time - links_[index].time;
        if ((index != current_ || inside <= 0) && !Enter(index)) return false;
        return inside <= 0 || Link().Seek(inside);
    }

private:
    struct Extent {
        std::int64_t start;
        std::int64_t end;
        Ticks time;
    };

    bool Enter(std::size_t index) {
        if (!OpenLink(std::make_shared<InputSlice>(file_, links_[index].start, links_[index].end))) return false;
        current_ = index;
        return true;
    }

    ByteInput& file_;
    std::vector<Extent> links_;
    std::size_t current_ = 0;
    Ticks duration_ = 0;
};

template <typename Chain>
std::unique_ptr<Demuxer> OpenChain(ByteInput& input, std::int64_t start) {
    auto chain = std::make_unique<Chain>(input);
    return chain->Open(start) ? std::move(chain) : nullptr;
}

}  // namespace

std::unique_ptr<Demuxer> OpenOgg(ByteInput& input, std::int64_t start) {
    return input.Size() ? OpenChain<OggFile>(input, start) : OpenChain<LiveOgg>(input, start);
}

}  // namespace sound
