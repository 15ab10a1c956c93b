#include "core/http.h"

#include <windows.h>

#include <wininet.h>

#include <algorithm>
#include <cwchar>
#include <future>
#include <system_error>
#include <thread>

#include "core/text.h"
#include "core/url.h"
#include "platform/sound/sources/bytes/media_signature.h"

namespace {

constexpr wchar_t kUserAgent[] = L"Lirabel/1.0";
constexpr int kMostRedirects = 20;
constexpr std::size_t kLargestPiece = 256 << 10;
// What a body that should be text fails with when it proves to be none: data of a type that is not supported.
constexpr DWORD kNoTextError = ERROR_UNSUPPORTED_TYPE;

struct UrlParts {
    bool secure;
    std::wstring host;
    INTERNET_PORT port;
    std::wstring target;  // path and query
    std::wstring user;
    std::wstring password;
};

// None, with the thread's last error set, for anything but a well-formed http or https URL.
std::optional<UrlParts> SplitUrl(const std::wstring& url) {
    if (!IsWebUrl(url)) {
        SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return std::nullopt;
    }
    const auto authority = url.find(L"//") + 2;
    const auto path = std::min(url.find_first_of(L"/?#", authority), url.size());
    const std::wstring origin = url.substr(0, path) + L'/';
    std::wstring target = url.substr(path, url.find(L'#', path) - path);
    if (!target.starts_with(L'/')) target.insert(0, 1, L'/');

    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUserNameLength = parts.dwPasswordLength = 1;  // asks for pointers into `origin`
    if (!InternetCrackUrlW(origin.c_str(), 0, 0, &parts)) return std::nullopt;
    const auto text = [](const wchar_t* start, DWORD length) { return start ? std::wstring(start, length) : L""; };
    return UrlParts{parts.nScheme == INTERNET_SCHEME_HTTPS,
                    text(parts.lpszHostName, parts.dwHostNameLength),
                    parts.nPort,
                    EncodeRequestTarget(target),
                    text(parts.lpszUserName, parts.dwUserNameLength),
                    text(parts.lpszPassword, parts.dwPasswordLength)};
}

const wchar_t* NullIfEmpty(const std::wstring& text) { return text.empty() ? nullptr : text.c_str(); }

void SetTimeouts(HINTERNET handle, std::chrono::milliseconds timeout) {
    auto milliseconds = static_cast<DWORD>(timeout.count());
    for (const DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT}) {
        InternetSetOptionW(handle, option, &milliseconds, sizeof milliseconds);
    }
}

// Asked for as text, because WinINet's own numbers have 32 bits.
std::optional<std::uint64_t> QueryNumber(HINTERNET request, DWORD header) {
    wchar_t text[32];
    DWORD size = sizeof text;
    if (!HttpQueryInfoW(request, header, text, &size, nullptr)) return std::nullopt;
    return std::wcstoull(text, nullptr, 10);
}

// Empty when the header is missing or longer than anything that is looked for in it.
std::wstring QueryText(HINTERNET request, DWORD header) {
    std::wstring text(256, L'\0');
    DWORD size = text.size() * sizeof(wchar_t);
    if (!HttpQueryInfoW(request, header, text.data(), &size, nullptr)) return {};
    text.resize(size / sizeof(wchar_t));
    return text;
}

bool IsMediaType(std::wstring_view contentType) {
    return StartsWithNoCase(contentType, L"audio/") || StartsWithNoCase(contentType, L"video/");
}

// Where an answer to `url` sends its reader; none when it is no redirect.
std::optional<std::wstring> QueryRedirect(HINTERNET request, std::uint32_t status, const std::wstring& url) {
    constexpr DWORD kLongestUrl = 16384;
    if (status / 100 != 3) return std::nullopt;
    std::string header(kLongestUrl, '\0');
    DWORD size = kLongestUrl;
    if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, header.data(), &size, nullptr)) return std::nullopt;
    const std::wstring location = Utf8ToWide(header);
    if (IsWebUrl(location)) return location;

    std::wstring combined(kLongestUrl, L'\0');
    size = kLongestUrl;
    if (!InternetCombineUrlW(url.c_str(), location.c_str(), combined.data(), &size, ICU_NO_ENCODE)) return std::nullopt;
    return combined.substr(0, size);
}

// A login follows a redirect only to the same host, and never from https to http.
bool MayCarryLogin(const std::wstring& fromUrl, const std::wstring& toUrl) {
    const auto from = SplitUrl(fromUrl);
    const auto to = SplitUrl(toUrl);
    return from && to && EqualsNoCase(from->host, to->host) && (to->secure || !from->secure);
}

bool HasLogin(const std::wstring& url, const HttpOptions& options) {
    if (!options.user.empty() || !options.password.empty()) return true;
    const auto parts = SplitUrl(url);
    return parts && (!parts->user.empty() || !parts->password.empty());
}

}  // namespace

void HttpResponse::Closer::operator()(void* handle) const { InternetCloseHandle(handle); }

// Redirects are followed here and not by WinINet, which leaves it open how far it goes and who is given the login.
HttpResponse::HttpResponse(std::wstring url, HttpOptions options) : cancel_(options.cancel) {
    for (int redirects = 0; Send(url, options); ++redirects) {
        const auto status = static_cast<std::uint32_t>(QueryNumber(request_.get(), HTTP_QUERY_STATUS_CODE).value_or(0));
        const auto next = QueryRedirect(request_.get(), status, url);
        if (!next || redirects == kMostRedirects) {
            status_ = status;
            announced_length_ = QueryNumber(request_.get(), HTTP_QUERY_CONTENT_LENGTH);
            content_type_ = QueryText(request_.get(), HTTP_QUERY_CONTENT_TYPE);
            if (next) error_ = ERROR_HTTP_REDIRECT_FAILED;
            return;
        }
        if (!MayCarryLogin(url, *next)) options.user = options.password = L"";
        url = *next;
        request_.reset();
        connection_.reset();
    }
    NoteFailure();
}

void HttpResponse::NoteFailure() {
    const DWORD code = GetLastError();
    error_ = code != ERROR_SUCCESS ? code : ERROR_INTERNET_CONNECTION_ABORTED;
}

// Given a login, Wine answers a 401 by asking again on the same connection even when the server has said that it closes
// it, and the server then resets the connection. Asked once more, on a new connection, the server answers.
bool HttpResponse::Send(const std::wstring& url, const HttpOptions& options) {
    for (int triesLeft = 1;; --triesLeft) {
        if (SendOnce(url, options)) return true;
        const DWORD error = GetLastError();
        const bool dropped = error == ERROR_INTERNET_CONNECTION_ABORTED || error == ERROR_INTERNET_CONNECTION_RESET;
        if (triesLeft == 0 || !dropped || !HasLogin(url, options)) {
            SetLastError(error);
            return false;
        }
        request_.reset();
        connection_.reset();
    }
}

bool HttpResponse::SendOnce(const std::wstring& url, const HttpOptions& options) {
    const auto parts = SplitUrl(url);
    if (!parts) return false;
    session_.reset(InternetOpenW(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session_) return false;
    SetTimeouts(session_.get(), options.timeout);

    const bool hasLogin = !options.user.empty() || !options.password.empty();
    connection_.reset(InternetConnectW(
        session_.get(), parts->host.c_str(), parts->port, NullIfEmpty(hasLogin ? options.user : parts->user),
        NullIfEmpty(hasLogin ? options.password : parts->password), INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection_) return false;

    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_AUTO_REDIRECT |
                        (parts->secure ? INTERNET_FLAG_SECURE : 0);
    request_.reset(
        HttpOpenRequestW(connection_.get(), L"GET", parts->target.c_str(), nullptr, nullptr, nullptr, flags, 0));
    if (!request_) return false;
    SetTimeouts(request_.get(), options.timeout);
    return SendInTime(options);
}

// WinINet's time-outs hold for single steps, which it repeats as often as it sees fit: behind a proxy, Wine's connects
// again for as long as a server keeps hanging up. So the request is sent on a thread of its own and waited for a little
// longer than one step may take. Closing the request then ends the call on Windows; where that is not enough, the
// thread is left to finish by itself, holding nothing of this object.
bool HttpResponse::SendInTime(const HttpOptions& options) {
    struct Outcome {
        bool sent;
        DWORD error;
    };
    const HINTERNET request = request_.get();
    std::packaged_task<Outcome()> send([request, headers = options.headers] {
        const bool sent =
            HttpSendRequestW(request, NullIfEmpty(headers), static_cast<DWORD>(headers.size()), nullptr, 0);
        return Outcome{sent, GetLastError()};
    });
    std::future<Outcome> outcome = send.get_future();
    try {
        std::thread(std::move(send)).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    if (outcome.wait_for(options.timeout * 3 / 2) != std::future_status::ready) {
        request_.reset();
        SetLastError(ERROR_INTERNET_TIMEOUT);
        return false;
    }
    const Outcome result = outcome.get();
    SetLastError(result.error);
    return result.sent;
}

std::string_view HttpResponse::Read() {
    if (ended_ || error_ != 0) return {};
    if (cancel_ && *cancel_) {
        error_ = ERROR_INTERNET_OPERATION_CANCELLED;
        return {};
    }
    DWORD count = 0;
    if (!InternetReadFile(request_.get(), piece_.data(), static_cast<DWORD>(piece_.size()), &count)) {
        NoteFailure();
        return {};
    }
    if (count == 0 && bytes_read_ < announced_length_.value_or(0)) {
        error_ = ERROR_INTERNET_CONNECTION_ABORTED;
        return {};
    }
    ended_ = count == 0;
    bytes_read_ += count;
    return {piece_.data(), count};
}

bool HttpResponse::IsComplete() const { return ended_ && error_ == 0 && bytes_read_ >= announced_length_.value_or(0); }

std::string HttpResponse::ReadText(const TextLimits& limits) {
    std::string body;
    const bool mayBeMedia = limits.no_text == NoTextSign::kMedia;
    if (mayBeMedia && error_ == 0 && IsMediaType(content_type_)) {
        error_ = kNoTextError;
        return body;
    }
    bool openingJudged = !mayBeMedia;
    for (;;) {
        // A read waits until its piece is full, so only a text that has proved long gets large pieces.
        piece_.resize(std::clamp(body.size() / 4, piece_.size(), kLargestPiece));
        std::string_view piece = Read();
        const std::size_t room = limits.max_bytes - body.size();
        if (piece.size() > room && !limits.take_start) {
            error_ = ERROR_FILE_TOO_LARGE;
            return body;
        }
        piece = piece.substr(0, room);
        body += piece;
        if (limits.no_text == NoTextSign::kZeroByte && piece.find('\0') != piece.npos) {
            error_ = kNoTextError;
            return body;
        }
        if (!openingJudged && (piece.empty() || body.size() >= sound::kMediaOpeningBytes)) {
            openingJudged = true;
            const std::string_view opening = std::string_view(body).substr(0, sound::kMediaOpeningBytes);
            if (error_ == 0 && sound::StartsLikeMedia(opening, piece.empty())) {
                error_ = kNoTextError;
                return body;
            }
        }
        if (piece.empty()) return body;
        if (limits.take_start && body.size() == limits.max_bytes) {
            // The limit may have cut the last line, which would then be taken for a shorter one.
            body.erase(body.rfind('\n') + 1);
            return body;
        }
    }
}

std::wstring HttpGetText(const std::wstring& url, const wchar_t* extraHeaders, const TextLimits& limits) {
    const std::wstring headers = std::wstring(L"Accept: */*\r\n") + (extraHeaders ? extraHeaders : L"");
    HttpResponse response(url, {.headers = headers});
    const std::string body = response.ReadText(limits);
    return response.Error() == 0 ? Utf8ToWideWhole(body) : L"";
}
