// HTTP and HTTPS GET through WinINet, with the system's proxy and past its cache. Every call blocks; each request has a
// session of its own, so any thread may make one.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A text answer larger than this is refused rather than held in memory; an endless stream would grow without end.
constexpr std::size_t kLargestHttpText = 64 << 20;

// An answer that should be text may come from an address that serves an endless audio or video stream. Where it may,
// a sign that the body is none fails the reading at once, instead of at the size limit.
enum class NoTextSign {
    kNone,      // everything is text
    kZeroByte,  // any zero byte: for stream playlists, which servers send with audio types
    kMedia,     // an audio or video type, or the first bytes of an audio or video container
};

struct TextLimits {
    std::size_t max_bytes = kLargestHttpText;
    // Whether a body is read only as far as `max_bytes`, rather than failing when longer; one that reaches them is
    // taken up to its last line end there.
    bool take_start = false;
    NoTextSign no_text = NoTextSign::kNone;
};

struct HttpOptions {
    std::wstring headers = {};  // whole lines, each ending in CR LF
    std::wstring user = {};     // the login goes to the connection and nowhere else
    std::wstring password = {};
    std::chrono::milliseconds timeout = std::chrono::seconds(20);  // for connecting, sending and each read
    const std::atomic<bool>* cancel = nullptr;                     // looked at before each read
};

class HttpResponse {
public:
    // Sends the request, follows redirects and waits for the headers.
    explicit HttpResponse(std::wstring url, HttpOptions options = {});

    // 0 when no answer arrived. An error page is read like any other body.
    std::uint32_t Status() const { return status_; }
    bool IsSuccess() const { return status_ >= 200 && status_ < 300; }
    // The WinINet or system code of the step that failed, be it the request or a read; 0 while none has. A body that
    // ends before its announced length counts as a dropped connection.
    std::uint32_t Error() const { return error_; }
    std::optional<std::uint64_t> AnnouncedLength() const { return announced_length_; }
    std::uint64_t BytesRead() const { return bytes_read_; }

    // The next piece of the body, valid until the next call. Empty at the end, after a failure and once cancelled.
    std::string_view Read();
    // Whether the body has been read to its end without a failure, and is as long as was announced.
    bool IsComplete() const;

    // The body of an answer that should be text, read until a read fails or the body ends; each read may take the
    // time-out. Whatever bytes it holds, it is the text asked for only when Error() is 0 afterwards: the whole body, or
    // the lines that end within its first `max_bytes` where the limits take the start. A body that was cut, that grew
    // past the limit or that proved to be no text is what came so far, and Error() says why.
    std::string ReadText(const TextLimits& limits = {});

private:
    struct Closer {
        void operator()(void* handle) const;
    };
    using InternetHandle = std::unique_ptr<void, Closer>;

    bool Send(const std::wstring& url, const HttpOptions& options);
    bool SendOnce(const std::wstring& url, const HttpOptions& options);
    bool SendInTime(const HttpOptions& options);
    void NoteFailure();

    // Closed from the last to the first.
    InternetHandle session_;
    InternetHandle connection_;
    InternetHandle request_;
    const std::atomic<bool>* cancel_;
    std::uint32_t status_ = 0;
    std::uint32_t error_ = 0;
    std::optional<std::uint64_t> announced_length_;
    std::wstring content_type_;
    std::uint64_t bytes_read_ = 0;
    bool ended_ = false;
    std::string piece_ = std::string(8192, '\0');
};

// The body as text, whatever the status: the whole of it, or its start where the limits take that; empty on any
// failure, a cut body included. `extraHeaders` holds whole lines, or is null.
std::wstring HttpGetText(const std::wstring& url, const wchar_t* extraHeaders = nullptr, const TextLimits& limits = {});
