// One GET through WinHTTP, with the system's proxy. The calls block, but underneath the request is asynchronous: only
// such a request may be given up while the server is silent.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct ReleaseRequest {
    std::wstring url;
    int redirects_left = 10;
    std::wstring headers = {};  // lines joined by CR LF
    bool tls12_only = false;
    const std::atomic<bool>* cancel = nullptr;  // ends any wait at once
};

class ReleaseResponse {
public:
    // Sends the request, follows redirects (never from https to http) and waits for the headers.
    explicit ReleaseResponse(ReleaseRequest request);

    // 0 when no answer arrived; that of the redirect when it could not be followed.
    std::uint32_t Status() const { return status_; }
    // 0 when none was announced.
    std::uint64_t AnnouncedLength() const { return announced_length_; }
    std::uint64_t BytesRead() const { return bytes_read_; }

    // The next piece of the body, valid until the next call. Empty at the end, after a failure and once cancelled.
    std::string_view Read();
    // Whether the body has been read to its end without a failure, and is as long as was announced.
    bool IsComplete() const { return ended_ && bytes_read_ >= announced_length_; }
    // The whole body; empty when it is cut off or larger than any answer about releases.
    std::string ReadText();

private:
    struct Exchange;
    struct Closer {
        void operator()(void* handle) const;
    };
    using InternetHandle = std::unique_ptr<void, Closer>;

    bool Open(const ReleaseRequest& request);
    bool Send(const ReleaseRequest& request);
    std::optional<std::uint32_t> Await(bool started);
    std::wstring QueryHeader(std::uint32_t header) const;

    // Closed from the last to the first.
    InternetHandle session_;
    InternetHandle connection_;
    InternetHandle request_;        // null after a failure
    Exchange* exchange_ = nullptr;  // owned by `request_`
    const std::atomic<bool>* cancel_;
    std::uint32_t status_ = 0;
    std::uint64_t announced_length_ = 0;
    std::uint64_t bytes_read_ = 0;
    bool ended_ = false;
};
