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
            links_.push_back({start, end, time, length, nullptr, nullptr});
            time = av_sat_add64(time, length.value_or(0));
        }
        // The first link counts itself as it is read. Of the others, the last is the one that a recording cuts off;
        // one in the middle without a length has been damaged, and is counted only as it is read. Only a local file
        // is read through.
        if (links_.size() > 1 && !links_.back().length && file_.Cost() == Access::kLocal) CountApart(links_.back());
        return !links_.empty() && (current_ == 0 || Enter(0));
    }

    // A link whose own pages leave its length open is counted apart from the start, and again while it is read. Until
    // one of those counts has got to its end, the file has no length.
    std::optional<Ticks> Duration() const override {
        return LookAtLink([this](const Demuxer& link, std::size_t number) -> std::optional<Ticks> {
            Ticks duration = 0;
            for (std::size_t i = 0; i < links_.size(); ++i) {
                const auto length = LengthOf(i, i == number ? &link : nullptr);
                if (!length) return {};
                duration = av_sat_add64(duration, *length);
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
        KeepCounts();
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
        // Without a length at the start: the link's own count, and what it reads.
        std::shared_ptr<ByteInput> counted;
        std::unique_ptr<Demuxer> count;
    };

    void CountApart(Extent& link) {
        auto bytes = std::make_shared<InputSlice>(file_, link.start, link.end);
        if (auto count = OpenContainer(*bytes, *av_find_input_format("ogg"))) {
            link.counted = std::move(bytes);
            link.count = std::move(count);
        }
    }

    // `read` is the link being read, when that is link `index`.
    std::optional<Ticks> LengthOf(std::size_t index, const Demuxer* read) const {
        const Extent& link = links_[index];
        if (link.length) return link.length;
        if (const auto counted = read ? read->Duration() : std::nullopt) return counted;
        return link.count ? link.count->Duration() : std::nullopt;
    }

    bool Enter(std::size_t index) {
        KeepCounts();
        if (!OpenLink(std::make_shared<InputSlice>(file_, links_[index].start, links_[index].end), index)) return false;
        current_ = index;
        return true;
    }

    // The counts that have got to their ends, so that the links after them start where they end.
    void KeepCounts() {
        for (std::size_t index = 0; index < links_.size(); ++index) {
            Extent& counted = links_[index];
            if (counted.length) continue;
            LookAtLink([&](const Demuxer& link, std::size_t number) {
                counted.length = LengthOf(index, number == index ? &link : nullptr);
            });
            if (!counted.length) continue;
            for (std::size_t i = index + 1; i < links_.size(); ++i) {
                links_[i].time = av_sat_add64(links_[i].time, *counted.length);
            }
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
