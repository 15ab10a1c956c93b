// What podcasts ask of the web. UI thread only: each call speaks what is queued, then blocks until it has its answer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "online/podcasts/feed.h"
#include "online/podcasts/json_answers.h"

// The whole body as text, whatever the status; empty on any failure. A body that was cut is a failure, and so is one
// that is audio or video, found by its type or its first bytes: the diagnostics then tell what came of it.
std::wstring HttpGetFeed(const std::wstring& url, FeedDiagnostics* diagnostics = nullptr);
// The login serves this one request and is kept nowhere.
std::wstring HttpGetFeedWithLogin(const std::wstring& url, const std::wstring& userName, const std::wstring& password,
                                  FeedDiagnostics* diagnostics);

// These three empty their list first, and return whether it has anything in it afterwards.
// `title` stays as it is when the feed names none.
bool FetchPodcastFeed(const std::wstring& url, std::wstring& title, std::vector<PodcastEpisode>& episodes,
                      const std::wstring& userName = {}, const std::wstring& password = {},
                      FeedDiagnostics* diagnostics = nullptr);
bool SearchItunesPodcasts(const std::wstring& text, std::vector<PodcastSearchResult>& results);
// The search text as a form sends it: the same rule as for every other query term.
std::wstring UrlEncodeTerm(std::wstring_view text);
bool FetchPodcastChapters(const std::wstring& url, std::vector<Chapter>& chapters);

// WinINet's or the system's wording, without its full stop. Empty for 0 and for a code that neither knows.
std::wstring FormatInternetError(std::uint32_t code);
