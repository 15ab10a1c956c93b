#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sound/sources/decoder.h"
#include "platform/sound/sources/net/http_client.h"
#include "platform/sound/sources/net/live_input.h"

namespace sound {

// Decodes what a URL leads to: a station, a file or an HLS playlist. Every call but Length may wait for the network.
class UrlReader final : public Source {
public:
    // `asItComes`: a file too is read as it arrives, and has neither a length nor seeks.
    UrlReader(HttpClient& client, bool asItComes) : client_(client), as_it_comes_(asItComes) {}

    // Returns BASS_OK or the reason why there is no sound. `downloaded` is for a file, and is called on any thread.
    int Open(const std::string& url, std::function<void()> downloaded);

    const SourceInfo& Info() const override { return info_; }
    std::optional<std::int64_t> Length() const override;
    ReadResult Read(float* samples, std::size_t frames) override;
    bool Seek(std::int64_t frame) override { return Length() && decoder_->Seek(frame); }

private:
    // Null when there is no room for a download.
    std::shared_ptr<ByteInput> Receive(HttpResponse response, std::function<void()> downloaded);
    // Takes the decoder's tags for the present ones.
    void Adopt(Tags tags);
    void SetTitle(const std::string& text);

    HttpClient& client_;
    const bool as_it_comes_;
    std::shared_ptr<LiveInput> live_;  // null for a file and for HLS
    std::unique_ptr<Decoder> decoder_;
    SourceInfo info_;
    Tags tags_;
};

}  // namespace sound
