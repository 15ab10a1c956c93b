#include "platform/sound/sources/ogg_demuxer.h"

#include <algorithm>
#include <mutex>
#include <utility>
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
    // The present link stays when `bytes` hold no sound. `number` is the link's place in the chain.
    bool OpenLink(std::shared_ptr<ByteInput> bytes, std::size_t number = 0) {
        std::string comments = PackList(ReadOggComments(*bytes));
        auto link = OpenContainer(*bytes, *av_find_input_format("ogg"));
        if (!link) return false;
        {
            const std::lock_guard lock(link_mutex_);
            link.swap(link_);
            link_number_ = number;
        }
        // The link that goes may be counting, which takes a moment to stop, so it goes outside the lock.
        link.reset();
        link_bytes_ = std::move(bytes);
        comments_ = std::move(comments);
        ++links_opened_;
        return true;
    }
    Demuxer& Link() const { return *link_; }

    // Any thread: the link being read, with its place in the chain.
    template <typename Look>
    auto LookAtLink(Look look) const {
        const std::lock_guard lock(link_mutex_);
        return look(*link_, link_number_);
    }

private:
    std::shared_ptr<ByteInput> link_bytes_;
    mutable std::mutex link_mutex_;  // over the two below, which only the reading thread changes
    std::unique_ptr<Demuxer> link_;
    std::size_t link_number_ = 0;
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
        Ticks time = 0;
        for (std::int64_t end; start < size; start = end) {
            end = file_.Cost() == Access::kSequential ? size : FindOggLinkEnd(file_, start);
            if (!OpenLink(std::make_shared<InputSlice>(file_, start, end), links_.size())) continue;
            current_ = links_.size();
            const std::optional<Ticks> length = Link().Duration();
            links_.push_back({start, end, time, length});
            time = av_sat_add64(time, length.value_or(0));
        }
        return !links_.empty() && (current_ == 0 || Enter(0));
    }

    // A link whose own pages leave its length open is counted while it is read. Until then the file has no length
    // while that link is read, and the link counts for nothing while another is.
    std::optional<Ticks> Duration() const override {
        return LookAtLink([this](const Demuxer& link, std::size_t number) -> std::optional<Ticks> {
            Ticks duration = 0;
            for (std::size_t i = 0; i < links_.size(); ++i) {
                const auto length = links_[i].length || i != number ? links_[i].length : link.Duration();
                if (!length && i == number) return {};
                duration = av_sat_add64(duration, length.value_or(0));
            }
            return duration > 0 ? std::optional(duration) : std::nullopt;
        });
    }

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
        std::optional<Ticks> length;  // changed under the link's lock
    };

    bool Enter(std::size_t index) {
        KeepCount();
        if (!OpenLink(std::make_shared<InputSlice>(file_, links_[index].start, links_[index].end), index)) return false;
        current_ = index;
        return true;
    }

    // The count of the link being left, so that the links after it start where it ends.
    void KeepCount() {
        Extent& left = links_[current_];
        if (left.length) return;
        LookAtLink([&left](const Demuxer& link, std::size_t) { left.length = link.Duration(); });
        if (!left.length) return;
        for (std::size_t i = current_ + 1; i < links_.size(); ++i) {
            links_[i].time = av_sat_add64(links_[i].time, *left.length);
        }
    }

    ByteInput& file_;
    std::vector<Extent> links_;
    std::size_t current_ = 0;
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
