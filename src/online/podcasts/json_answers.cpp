/*
 * Turns JSON text into search hits and chapters. Each function walks the objects of one named
 * array and reads a few members from each; incomplete hits are dropped, while every chapter object
 * found is kept.
 */
#include "online/podcasts/json_answers.h"

#include <cmath>

#include "core/json_scan.h"
#include "core/text.h"

std::vector<PodcastSearchResult> ParsePodcastSearchResults(std::wstring_view answer) {
    std::vector<PodcastSearchResult> results;
    for (const std::wstring_view hit : ScanJsonObjects(JsonFindArray(answer, L"results"))) {
        PodcastSearchResult result = {.name = JsonFindSpacedString(hit, L"collectionName"),
                                      .feed_url = JsonFindSpacedString(hit, L"feedUrl"),
                                      .image_url = {},
                                      .artist = JsonFindSpacedString(hit, L"artistName")};
        if (!result.name.empty() && !result.feed_url.empty()) results.push_back(std::move(result));
    }
    return results;
}

std::vector<Chapter> ParsePodcastChapters(std::wstring_view answer) {
    constexpr std::size_t kLongestNumber = 64;
    std::vector<Chapter> chapters;
    for (const std::wstring_view chapter : ScanJsonObjects(JsonFindArray(answer, L"chapters"))) {
        // The number is cut to 64 characters before it is copied, so an absurdly long member costs
        // little.
        const double start = ParseNumber(std::wstring(JsonFindMember(chapter, L"startTime").substr(0, kLongestNumber)));
        // A start that is infinite or not a number becomes 0, so the chapter keeps its place in
        // the list.
        chapters.push_back({std::isfinite(start) ? start : 0, JsonFindSpacedString(chapter, L"title")});
    }
    return chapters;
}
