/*
 * Builds the request for each station service, sends it and hands the answer straight to the
 * matching reader. Typed text is encoded before it joins a URL, so that a character such as &
 * cannot start a parameter of its own. Nothing is kept between calls, so asking for a station's
 * stream options and then for its single stream costs two requests.
 */
#include "online/radio/station_services.h"

#include "core/http.h"
#include "core/url.h"
#include "online/radio/station_answers.h"

namespace {

std::wstring AskRadioBrowser(const std::wstring& path) {
    return HttpGetText(L"https://all.api.radio-browser.info" + path);
}

std::wstring AskIHeart(const std::wstring& path) {
    return HttpGetText(L"https://api.iheart.com" + path, L"Accept: application/json\r\n");
}

std::wstring AskIHeartAboutStation(const std::wstring& stationId) {
    return AskIHeart(L"/api/v2/content/liveStations/" + PercentEncodeQuery(stationId));
}

}  // namespace

std::vector<StationSearchResult> SearchRadioBrowserStations(const std::wstring& term, const std::wstring& country) {
    std::wstring path = L"/json/stations/search?limit=100&hidebroken=true";
    // Each filter is added only when it has a value; with neither, the request asks for up to 100
    // stations of any name and country.
    if (!term.empty()) path += L"&name=" + UrlEncodeQuery(term);
    if (!country.empty()) path += L"&country=" + UrlEncodeQuery(country);
    // Sorted by clicks only when a country is browsed without a term.
    if (!country.empty() && term.empty()) path += L"&order=clickcount&reverse=true";
    return ReadRadioBrowserStations(AskRadioBrowser(path));
}

std::vector<StationSearchResult> SearchTuneInStations(const std::wstring& term) {
    return ReadTuneInStations(HttpGetText(L"http://opml.radiotime.com/Search.ashx?query=" + UrlEncodeQuery(term)));
}

std::vector<StationSearchResult> SearchIHeartStations(const std::wstring& term) {
    const std::wstring query = UrlEncodeQuery(term);
    std::wstring answer = AskIHeart(L"/api/v2/content/liveStations?countryCode=US&limit=20&q=" + query);
    // An answer without a "hits" key, an empty one included, leads to a second search with the
    // same words. Its answer replaces the first, whatever it holds.
    if (answer.find(L"\"hits\"") == answer.npos) {
        answer = AskIHeart(L"/api/v3/search/all?keywords=" + query + L"&startIndex=0&maxRows=20");
    }
    return ReadIHeartStations(answer);
}

std::vector<std::wstring> FetchRadioBrowserCountries() {
    return ReadRadioBrowserCountries(
        AskRadioBrowser(L"/json/countries?hidebroken=true&order=stationcount&reverse=true"));
}

std::vector<StreamOption> GetIHeartStreamOptions(const std::wstring& stationId) {
    return ReadIHeartStreams(AskIHeartAboutStation(stationId));
}

std::wstring GetIHeartStreamUrl(const std::wstring& stationId) {
    return ReadIHeartStreamUrl(AskIHeartAboutStation(stationId));
}
