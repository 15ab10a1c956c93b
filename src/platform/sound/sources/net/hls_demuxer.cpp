#include "platform/sound/sources/net/hls_demuxer.h"

#include "platform/sound/sources/container_demuxer.h"

namespace sound {
namespace {

// FFmpeg loses its place when it seeks among MP4 segments. So here a seek reads on to its target, and one that goes
// back starts the playlist again.
class Mp4Segments final : public Demuxer {
public:
    Mp4Segments(HttpClient& client, std::string url, std::unique_ptr<Demuxer> playlist)
        : client_(client), url_(std::move(url)), duration_(playlist->Duration()), playlist_(std::move(playlist)) {}

    SourceInfo Describe() const override { return playlist_->Describe(); }
    const AVCodecParameters& Codec() const override { return playlist_->Codec(); }
    std::optional<Ticks> Duration() const override { return duration_; }

    bool Read(AVPacket& packet) override {
        const bool read = playlist_->Read(packet);
        reached_ = read && !client_.IsInterrupted() ? packet.pts : kLost;
        return read;
    }

    bool Seek(Ticks time) override {
        if (time < reached_) {
            auto again = OpenHlsPlaylist(client_.MakeDemuxerContext(), url_);
            if (!again) return false;
            playlist_ = std::move(again);
            reached_ = 0;
        }
        const av::Packet packet(av::Allocated(av_packet_alloc()));
        while (reached_ < time) Read(*packet);
        return reached_ != kLost;
    }

private:
    static constexpr Ticks kLost = INT64_MAX;

    HttpClient& client_;
    const std::string url_;
    const std::optional<Ticks> duration_;
    std::unique_ptr<Demuxer> playlist_;
    Ticks reached_ = 0;
};

}  // namespace

std::unique_ptr<Demuxer> OpenHls(HttpClient& client, const std::string& url) {
    auto playlist = OpenHlsPlaylist(client.MakeDemuxerContext(), url);
    // Only MP4 keeps the codec's settings apart from its frames.
    if (!playlist || playlist->Codec().extradata_size == 0) return playlist;
    return std::make_unique<Mp4Segments>(client, url, std::move(playlist));
}

}  // namespace sound
