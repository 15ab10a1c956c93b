#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/sound/sources/ffmpeg.h"
#include "platform/sound/sources/open.h"

namespace sound {

// The answer to one request.
class HttpResponse {
public:
    explicit HttpResponse(av::Connection connection) : connection_(std::move(connection)) {}

    // Waits for some of the body; 0 at its end or after a failure.
    std::size_t Read(std::span<char> bytes);
    bool HasTimedOut() const { return connection_->error == AVERROR(ETIMEDOUT); }
    // The text that a station has sent just before the bytes last read, if any.
    std::string TakeStationText();

    // Of the whole file. None for a live stream.
    std::optional<std::int64_t> Size() const;
    bool AcceptsRanges() const { return connection_->seekable & AVIO_SEEKABLE_NORMAL; }
    // Where the redirections have led.
    std::string Location() const { return Option("location"); }
    // BASS_TAG_HTTP and, from a station, BASS_TAG_ICY.
    Tags Headers() const;

private:
    std::string Option(const char* name) const;

    av::Connection connection_;
};

// Makes all the requests of one stream: over http and https only, with certificates verified, through the system's
// proxy. It must outlive what it hands out. Any thread may call it.
class HttpClient {
public:
    explicit HttpClient(NetworkConfig config) : config_(std::move(config)) {}

    // Asks for the body from `offset` on. On failure Error tells why.
    std::optional<HttpResponse> Get(const std::string& url, std::int64_t offset = 0);
    // For a demuxer that makes requests of its own. SetSeeking interrupts them.
    av::Input MakeDemuxerContext();
    // The BASS_ERROR_* of the last request; BASS_OK when it was answered.
    int Error() const { return error_; }

    // Ends every wait, now and later.
    void Close() { closed_ = true; }
    bool IsClosed() const { return closed_; }
    // While this is set the decoder does not wait for bytes: it is about to need others.
    void SetSeeking(bool seeking) { seeking_ = seeking; }
    bool IsInterrupted() const { return closed_ || seeking_; }

private:
    int Connect(AVIOContext** connection, const std::string& url, const AVIOInterruptCB& interrupt,
                av::Options& options);

    const NetworkConfig config_;
    std::atomic<int> error_ = 0;
    std::atomic<bool> closed_ = false;
    std::atomic<bool> seeking_ = false;
};

}  // namespace sound
