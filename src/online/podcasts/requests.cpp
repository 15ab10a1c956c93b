/*
 * Downloads text over HTTP and hands it to the parsers for feeds, directory search results and
 * chapters. The three fetchers go through HttpGetFeedWithLogin, the one place that opens a
 * connection, and replace the caller's list with whatever the parser made of the text. A failed
 * request arrives there as an empty string, so callers see failure and an empty answer alike,
 * unless they pass a FeedDiagnostics.
 */
#include "online/podcasts/requests.h"

#include "core/dialog.h"
#include "core/http.h"
#include "core/text.h"
#include "core/url.h"
#include "platform/win/handles.h"

namespace {

constexpr std::size_t kPreviewBytes = 400;

}  // namespace

std::wstring HttpGetFeed(const std::wstring& url, FeedDiagnostics* diagnostics) {
    return HttpGetFeedWithLogin(url, {}, {}, diagnostics);
}

std::wstring HttpGetFeedWithLogin(const std::wstring& url, const std::wstring& userName, const std::wstring& password,
                                  FeedDiagnostics* diagnostics) {
    if (!url.starts_with(L"https://") && !url.starts_with(L"http://")) {
        // Only the error text is set on this path; the other diagnostics fields keep what the
        // caller put there.
        if (diagnostics) diagnostics->error = L"Unsupported URL scheme (expected http:// or https://)";
        return {};
    }
    const BlockingWork blocking;
    HttpResponse response(url, {.user = userName, .password = password, .timeout = std::chrono::seconds(30)});
    // A feed is text, and an address that sends sound instead would hold the dialog for as long as the sound lasts.
    const std::string body = response.ReadText({.no_text = NoTextSign::kMedia});
    // Filled after the body has been read, so that an error met while reading is reported too.
    if (diagnostics) {
        diagnostics->http_status = response.Status();
        diagnostics->net_error = response.Error();
        diagnostics->error = FormatInternetError(response.Error());
        diagnostics->bytes_received = body.size();
        diagnostics->preview = Utf8ToWideWhole(std::string_view(body).substr(0, kPreviewBytes));
    }
    return response.Error() == 0 ? Utf8ToWideWhole(body) : L"";
}

bool FetchPodcastFeed(const std::wstring& url, std::wstring& title, std::vector<PodcastEpisode>& episodes,
                      const std::wstring& userName, const std::wstring& password, FeedDiagnostics* diagnostics) {
    PodcastFeed feed = ReadPodcastFeed(HttpGetFeedWithLogin(url, userName, password, diagnostics));
    // A failed request gives no title either, so the caller's title survives it.
    if (!feed.title.empty()) title = std::move(feed.title);
    episodes = std::move(feed.episodes);
    if (diagnostics) {
        diagnostics->item_tags = feed.item_tags;
        // Counted from `episodes`, because `feed.episodes` has been moved from by now.
        diagnostics->episodes_extracted = static_cast<int>(episodes.size());
    }
    return !episodes.empty();
}

bool SearchItunesPodcasts(const std::wstring& text, std::vector<PodcastSearchResult>& results) {
    results = ParsePodcastSearchResults(
        HttpGetFeed(L"https://itunes.apple.com/search?term=" + UrlEncodeTerm(text) + L"&media=podcast&limit=25"));
    return !results.empty();
}

std::wstring UrlEncodeTerm(std::wstring_view text) { return UrlEncodeQuery(text); }

bool FetchPodcastChapters(const std::wstring& url, std::vector<Chapter>& chapters) {
    chapters = ParsePodcastChapters(HttpGetFeed(url));
    return !chapters.empty();
}

std::wstring FormatInternetError(std::uint32_t code) {
    if (code == 0) return {};
    // Gets the module only if it is already loaded and takes no reference, so there is nothing to
    // free.
    HMODULE wininet = GetModuleHandleW(L"wininet.dll");
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM |
                        (wininet ? FORMAT_MESSAGE_FROM_HMODULE : 0);
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function expects the address of the pointer, hence
    // the cast. On failure the length is 0 and the result is empty.
    const DWORD length = FormatMessageW(flags, wininet, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    const win::LocalMemory<wchar_t> owned(buffer);
    const std::wstring_view text(buffer, length);
    // "Timed out.\r\n" becomes "Timed out". If nothing but these characters is there, npos + 1
    // wraps to 0 and the text is empty.
    return std::wstring(text.substr(0, text.find_last_not_of(L"\r\n .") + 1));
}
