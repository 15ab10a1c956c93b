#include "platform/sound/sources/net/url_reader.h"

#include <cstdlib>

#include "platform/sound/sound.h"
#include "platform/sound/sources/bytes/tag_text.h"
#include "platform/sound/sources/media.h"
#include "platform/sound/sources/net/hls_demuxer.h"
#include "platform/sound/sources/net/remote_file.h"

namespace sound {

std::shared_ptr<ByteInput> UrlReader::Receive(HttpResponse response, std::function<void()> downloaded) {
    if (!response.Size() || as_it_comes_) return live_ = std::make_shared<LiveInput>(std::move(response));
    auto store = DiskFile::CreateTemporary();
    if (!store) return nullptr;
    const bool acceptsRanges = response.AcceptsRanges();
    auto file = std::make_shared<RemoteFile>(client_, std::move(response), std::move(store), std::move(downloaded));
    // Tags and the true length may lie at the end, and from such a server only a quick download brings them.
    if (!acceptsRanges) file->WaitForAll(std::chrono::milliseconds(500));
    return file;
}

int UrlReader::Open(const std::string& url, std::function<void()> downloaded) {
    auto response = client_.Get(url);
    if (!response) return client_.Error();
    Tags headers = response->Headers();
    auto input = Receive(std::move(*response), std::move(downloaded));
    if (!input) return BASS_ERROR_FILEOPEN;

    const bool hls = IsHlsPlaylist(*input);
    if (hls) {
        live_.reset();
        input.reset();
    }
    Media media = hls ? Media{nullptr, nullptr, OpenHls(client_, url), {}}
                      : OpenMedia(std::move(input), url.substr(0, url.find('?')));
    media.tags.merge(headers);
    decoder_ = std::make_unique<Decoder>(std::move(media));
    if (const int error = decoder_->Open()) return client_.Error() ? client_.Error() : error;

    info_ = decoder_->Info();
    Adopt(std::move(info_.tags));
    info_.tags = tags_;
    // The first moments of a variable stream say less than the station does.
    const int announced = std::atoi(FindInPackedList(tags_[BASS_TAG_HTTP], "icy-br:").c_str());
    if (live_ && announced > 0 && (info_.variable_bitrate || info_.bitrate == 0)) info_.bitrate = announced;
    return BASS_OK;
}

std::optional<std::int64_t> UrlReader::Length() const {
    if (as_it_comes_) return {};
    return decoder_->Length();
}

void UrlReader::SetTitle(const std::string& text) {
    tags_[BASS_TAG_META] = text + '\0';
    // A server that sends titles is a station, whatever its headers.
    tags_.emplace(BASS_TAG_ICY, tags_[BASS_TAG_HTTP]);
}

void UrlReader::Adopt(Tags tags) {
    tags.merge(tags_);
    tags_ = std::move(tags);
    // An Ogg station names each song in its comments, and is announced like any other.
    const auto comments = tags_.find(BASS_TAG_OGG);
    if (!live_ || comments == tags_.end()) return;
    if (const std::string title = StreamTitleFromComments(comments->second); !title.empty()) {
        SetTitle(title);
    } else {
        tags_.erase(BASS_TAG_META);
    }
}

ReadResult UrlReader::Read(float* samples, std::size_t frames) {
    ReadResult result = decoder_->Read(samples, frames);
    if (result.new_tags) Adopt(std::move(*result.new_tags));
    const auto title = live_ ? live_->TakeTitle(decoder_->InputOffset()) : std::nullopt;
    if (title) SetTitle(*title);
    if (result.new_tags || title) result.new_tags = tags_;
    return result;
}

}  // namespace sound
