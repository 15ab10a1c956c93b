/*
 * Fetches a URL with asynchronous WinHTTP but shows its caller blocking calls that can be
 * cancelled. Each step is started and then awaited in Await, while WinHTTP's callback stores the
 * outcome in an Exchange and signals its event. The constructor sends the request and follows
 * redirects; Read then hands out the body piece by piece. Closing the request is what ends an
 * Exchange, so `exchange_` may be used only while `request_` is open.
 */
#include "youtube/updates/release_response.h"

#include <windows.h>

#include <winhttp.h>

#include <algorithm>
#include <array>
#include <cwchar>

#include "core/text.h"
#include "platform/win/handles.h"

namespace {

// The longest a wait goes on before the cancel flag is looked at again.
constexpr DWORD kCancelPollMs = 50;
constexpr std::size_t kLargestText = 16 << 20;

template <typename Value>
bool SetOption(HINTERNET handle, DWORD option, Value value) {
    return WinHttpSetOption(handle, option, &value, sizeof value);
}

bool IsHttps(std::wstring_view url) { return StartsWithNoCase(url, L"https://"); }

}  // namespace

// What WinHTTP's threads write to. It lives until their last word on the request, which may come long after we left.
struct ReleaseResponse::Exchange {
    // Resets itself when a wait succeeds, so each step starts with it unsignalled.
    win::Handle step_ended{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::optional<DWORD> bytes;  // that are available or were read; none when the step failed
    // Kept here and not in the response, because a read that was abandoned may still be writing to
    // it.
    std::array<char, 65536> buffer;

    static void CALLBACK OnStatus(HINTERNET /*request*/, DWORD_PTR context, DWORD status, void* detail, DWORD length) {
        auto* exchange = reinterpret_cast<Exchange*>(context);
        // The last notice for a request handle, hence the place to free the context. Nothing may
        // touch `exchange` afterwards.
        if (status == WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING) return delete exchange;
        if ((status & WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS) == 0) return;
        // For available data the count lies behind `detail`; for a finished read it is `length`
        // itself.
        exchange->bytes = status == WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE ? *static_cast<DWORD*>(detail) : length;
        // On an error `length` is the size of the error record, not a count of data.
        if (status == WINHTTP_CALLBACK_STATUS_REQUEST_ERROR) exchange->bytes.reset();
        // Comes last, since the waiting thread reads `bytes` as soon as it wakes.
        SetEvent(exchange->step_ended.get());
    }
};

void ReleaseResponse::Closer::operator()(void* handle) const { WinHttpCloseHandle(handle); }

ReleaseResponse::ReleaseResponse(ReleaseRequest request)
    : session_(WinHttpOpen(L"Lirabel/1.0", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, nullptr, nullptr, WINHTTP_FLAG_ASYNC)),
      cancel_(request.cancel) {
    if (!session_) return;
    if (request.tls12_only) {
        SetOption<DWORD>(session_.get(), WINHTTP_OPTION_SECURE_PROTOCOLS, WINHTTP_FLAG_SECURE_PROTOCOL_TLS1_2);
    }
    while (Send(request) && status_ / 100 == 3) {
        const std::wstring location = QueryHeader(WINHTTP_QUERY_LOCATION);
        // Closed before the checks, so a refused redirect leaves no request and Read returns
        // nothing.
        request_.reset();
        if (request.redirects_left-- <= 0 || (IsHttps(request.url) && !IsHttps(location))) return;
        request.url = location;
    }
}

bool ReleaseResponse::Open(const ReleaseRequest& request) {
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    // A length of -1 with a null pointer asks for a pointer into the URL itself. These parts are
    // not null-terminated, so they are copied by length.
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = static_cast<DWORD>(-1);
    if (!WinHttpCrackUrl(request.url.c_str(), 0, 0, &parts)) return false;
    const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring target(parts.lpszUrlPath, parts.dwUrlPathLength);
    target.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

    connection_.reset(WinHttpConnect(session_.get(), host.c_str(), parts.nPort, 0));
    if (!connection_) return false;
    InternetHandle opened(WinHttpOpenRequest(connection_.get(), L"GET", target.c_str(), nullptr, nullptr, nullptr,
                                             parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0));
    auto exchange = std::make_unique<Exchange>();
    constexpr DWORD kNotices = WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES;
    // The callback is set last: if any step fails, no closing notice will free the Exchange, and
    // its unique_ptr still does. The context is set before it, so that even a request closed
    // unsent finds its Exchange. WinHTTP's own redirects are off so that the constructor sees each
    // 3xx answer.
    if (!opened || !exchange->step_ended ||
        !SetOption<DWORD>(opened.get(), WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS) ||
        !SetOption(opened.get(), WINHTTP_OPTION_CONTEXT_VALUE, reinterpret_cast<DWORD_PTR>(exchange.get())) ||
        WinHttpSetStatusCallback(opened.get(), Exchange::OnStatus, kNotices, 0) == WINHTTP_INVALID_STATUS_CALLBACK) {
        return false;
    }
    // From here on the callback owns the Exchange and frees it when the request handle closes.
    exchange_ = exchange.release();
    request_ = std::move(opened);
    return true;
}

bool ReleaseResponse::Send(const ReleaseRequest& request) {
    // Otherwise a failure after a 302 would leave the old status standing.
    status_ = 0;
    if (!Open(request)) return false;
    const wchar_t* headers = request.headers.empty() ? nullptr : request.headers.c_str();
    const auto context = reinterpret_cast<DWORD_PTR>(exchange_);
    if (!Await(WinHttpSendRequest(request_.get(), headers, request.headers.size(), nullptr, 0, 0, context)) ||
        !Await(WinHttpReceiveResponse(request_.get(), nullptr))) {
        return false;
    }
    status_ = ParseInt(QueryHeader(WINHTTP_QUERY_STATUS_CODE));
    // A missing header reads as an empty string and so gives 0.
    announced_length_ = std::wcstoull(QueryHeader(WINHTTP_QUERY_CONTENT_LENGTH).c_str(), nullptr, 10);
    return true;
}

// Waits for the step that has just been started. When it fails or is cancelled, the request is closed.
std::optional<std::uint32_t> ReleaseResponse::Await(bool started) {
    while (started && !(cancel_ && *cancel_)) {
        const DWORD outcome = WaitForSingleObject(exchange_->step_ended.get(), kCancelPollMs);
        if (outcome == WAIT_OBJECT_0 && exchange_->bytes) return exchange_->bytes;
        // Signalled but without `bytes` means that the step failed; only a timeout goes round
        // again.
        if (outcome != WAIT_TIMEOUT) break;
    }
    request_.reset();
    return std::nullopt;
}

std::wstring ReleaseResponse::QueryHeader(std::uint32_t header) const {
    DWORD bytes = 0;
    // Only asks for the size, which includes the terminator; the second call reports it without. A
    // status of "200" gives 8 bytes and then 6, hence the cut to three characters.
    WinHttpQueryHeaders(request_.get(), header, nullptr, nullptr, &bytes, nullptr);
    std::wstring value(bytes / sizeof(wchar_t), L'\0');
    if (!WinHttpQueryHeaders(request_.get(), header, nullptr, value.data(), &bytes, nullptr)) return {};
    return value.substr(0, bytes / sizeof(wchar_t));
}

// The view points into the shared buffer and holds only until the next Read or until the request
// closes.
std::string_view ReleaseResponse::Read() {
    if (!request_ || ended_) return {};
    auto length = Await(WinHttpQueryDataAvailable(request_.get(), nullptr));
    // An empty optional compares less than any value, so a failed step skips the read and returns
    // below.
    if (length > 0u) {
        const DWORD wanted = std::min<DWORD>(*length, exchange_->buffer.size());
        length = Await(WinHttpReadData(request_.get(), exchange_->buffer.data(), wanted, nullptr));
    }
    if (!length) return {};
    // Tells the end of the body from a failure, since Read returns an empty view for both.
    ended_ = *length == 0;
    bytes_read_ += *length;
    return {exchange_->buffer.data(), *length};
}

std::string ReleaseResponse::ReadText() {
    std::string text;
    // The size is checked before each piece, so the text can pass 16 MiB by at most one buffer of
    // 65536 bytes.
    for (std::string_view piece; text.size() <= kLargestText && !(piece = Read()).empty();) text += piece;
    return IsComplete() ? text : "";
}
