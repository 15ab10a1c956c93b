/*
 * Searches three station services and plays, copies or keeps what they find. SearchStations reads
 * the fields, asks the chosen service and puts the answer into g_stationSearchResults and the list
 * box, row for row. A hit is not played directly: PickStationStreamUrl first turns the selected
 * station into a stream URL. The country box applies to RadioBrowser alone and is filled again
 * when the background fetch reports its end.
 */
#include "online/radio/search_page.h"

#include "core/controls.h"
#include "core/database.h"
#include "core/dialog.h"
#include "core/speech_queue.h"
#include "online/radio/countries.h"
#include "online/radio/favorites_page.h"
#include "online/radio/station_answers.h"
#include "online/radio/station_services.h"
#include "online/radio/stream_picker.h"
#include "playback/playlist.h"
#include "resources/radio_ids.h"

namespace {

// The first row of the country box. It is recognised by its text and never sent to the service.
constexpr wchar_t kAnyCountry[] = L"(Any)";
constexpr std::size_t kLongestTerm = 255;

std::vector<StationSearchResult> g_stationSearchResults;

// The row number is the enum value: row 1, "TuneIn", is kTuneIn. The rows filled in InitSearchPage
// must keep the order of StationSource.
StationSource GetSource(HWND dialog) { return static_cast<StationSource>(GetComboSelection(dialog, IDC_RADIO_SOURCE)); }

// Empty for none.
std::wstring GetCountry(HWND dialog) {
    const std::wstring country = GetControlText(dialog, IDC_RADIO_COUNTRY, kLongestTerm);
    // The box may still hold a country from before the source was changed, so the source is
    // checked too.
    return SourceKnowsCountries(dialog) && country != kAnyCountry ? country : L"";
}

std::vector<StationSearchResult> Search(StationSource source, const std::wstring& term, const std::wstring& country) {
    const BlockingWork wait;
    if (source == StationSource::kTuneIn) return SearchTuneInStations(term);
    if (source == StationSource::kIHeart) return SearchIHeartStations(term);
    return SearchRadioBrowserStations(term, country);
}

void ShowResults(HWND dialog, std::vector<StationSearchResult> results) {
    // Pointers from GetSelectedResult end here, as the vector they lead into is replaced.
    g_stationSearchResults = std::move(results);
    std::vector<std::wstring> rows;
    for (const StationSearchResult& station : g_stationSearchResults) rows.push_back(DescribeStation(station));
    FillListBox(dialog, IDC_RADIO_RESULTS, rows);
}

const StationSearchResult* GetSelectedResult(HWND dialog) {
    return GetSelectedItem(dialog, IDC_RADIO_RESULTS, g_stationSearchResults);
}

// Empty when there is none, which is spoken unless the user dismissed the menu.
std::wstring PickStream(HWND dialog, const StationSearchResult& station) {
    const StreamPick pick = PickStationStreamUrl(dialog, station);
    // An empty URL alone does not mean failure: with candidates present, the user closed the menu
    // and needs no message.
    if (!pick.had_candidates) SpeakTranslated("Could not get stream URL");
    return pick.url;
}

void CopySelectedResult(HWND dialog) {
    const StationSearchResult* station = GetSelectedResult(dialog);
    if (!station) return;
    const std::wstring url = PickStationStreamUrl(dialog, *station).url;
    if (url.empty()) return SpeakTranslated("Could not get stream URL");
    CopyStationUrl(dialog, url);
}

bool StationSearchEditProc(HWND dialog, KeyPress press) {
    if (press.key != VK_RETURN) return false;
    SearchStations(dialog);
    return true;
}

bool StationResultsListProc(HWND dialog, KeyPress press) {
    if (press.key == VK_RETURN) {
        PlaySelectedResult(dialog);
    } else if (press.Is('C', MOD_CONTROL)) {
        CopySelectedResult(dialog);
    } else {
        return false;
    }
    return true;
}

}  // namespace

void InitSearchPage(HWND dialog) {
    HandleControlKeys(dialog, IDC_RADIO_TERM, StationSearchEditProc);
    HandleControlKeys(dialog, IDC_RADIO_RESULTS, StationResultsListProc);
    FillComboBox(dialog, IDC_RADIO_SOURCE, {L"RadioBrowser", L"TuneIn", L"iHeartRadio"}, 0);
    // If the countries were loaded earlier in this run, this returns at once and no message
    // follows, so the box is also filled directly below. On the first opening that fill gives
    // "(Any)" alone.
    RequestRadioCountries(dialog);
    FillCountryCombo(dialog);
}

bool SourceKnowsCountries(HWND dialog) { return GetSource(dialog) == StationSource::kRadioBrowser; }

void FillCountryCombo(HWND dialog) {
    // Read first, because filling the box replaces its content.
    const std::wstring current = GetControlText(dialog, IDC_RADIO_COUNTRY, kLongestTerm);
    std::vector<std::wstring> countries = GetRadioCountries();
    // The list is a copy, so the extra row does not reach the one shared with the thread.
    countries.insert(countries.begin(), kAnyCountry);
    const bool typed = !current.empty() && current != kAnyCountry;
    // With "France" in the box no row is selected and the text is put back below. With nothing or
    // "(Any)" in it, row 0 is selected.
    FillComboBox(dialog, IDC_RADIO_COUNTRY, countries, typed ? -1 : 0);
    if (typed) SetControlText(dialog, IDC_RADIO_COUNTRY, current);
}

void SearchStations(HWND dialog) {
    const std::wstring term = GetControlText(dialog, IDC_RADIO_TERM, kLongestTerm);
    const std::wstring country = GetCountry(dialog);
    // A country without a term is enough for RadioBrowser. For the other sources `country` is
    // empty here, so they need a term.
    if (term.empty() && country.empty()) return SpeakTranslated("Enter a search term");

    // Empties the list before the request blocks, so that no old station can be taken for a new
    // hit.
    ShowResults(dialog, {});
    SpeakTranslated("Searching");
    ShowResults(dialog, Search(GetSource(dialog), term, country));
    if (g_stationSearchResults.empty()) return SpeakTranslated("No stations found");
    SpeakCounts("Found %d stations", g_stationSearchResults.size());
    SelectListRow(dialog, IDC_RADIO_RESULTS, 0);
    FocusControl(dialog, IDC_RADIO_RESULTS);
}

void PlaySelectedResult(HWND dialog) {
    const StationSearchResult* station = GetSelectedResult(dialog);
    if (!station) return;
    if (const std::wstring url = PickStream(dialog, *station); !url.empty()) PlayEntries({url});
}

void AddSelectedResultToFavorites(HWND dialog) {
    const StationSearchResult* station = GetSelectedResult(dialog);
    if (!station) return SpeakTranslated("Select a station first");
    const std::wstring url = PickStream(dialog, *station);
    if (url.empty()) return;
    // A negative result means that the station was not stored.
    if (AddRadioFavorite(station->name, url) < 0) return SpeakTranslated("Failed to add station");
    // The favorites page lives in the same dialog and would otherwise lack the new station until
    // its next reload.
    LoadFavoritesList(dialog);
    SpeakTranslated("Added to favorites");
}
