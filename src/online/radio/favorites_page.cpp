/*
 * Shows the stored radio stations and lets the user play, add, edit, delete, reorder, import and
 * export them. The database holds the stations; g_radioFavorites is the copy behind the list box,
 * row for row, and LoadFavoritesList renews both after a change. Playing, editing, deleting and
 * copying start from the selected row, while import and export work through playlist files.
 */
#include "online/radio/favorites_page.h"

#include "core/clipboard.h"
#include "core/controls.h"
#include "core/database.h"
#include "core/dialog.h"
#include "core/file_dialogs.h"
#include "core/files.h"
#include "core/list_order.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "online/radio/station_dialog.h"
#include "online/radio/station_list.h"
#include "playback/playlist.h"
#include "playback/playlist_files.h"
#include "resources/radio_ids.h"

namespace {

// In the order of the list box rows. Each reload replaces it, which ends the pointers
// GetSelectedFavorite has given out.
std::vector<RadioFavorite> g_radioFavorites;

const RadioFavorite* GetSelectedFavorite(HWND dialog) {
    return GetSelectedItem(dialog, IDC_RADIO_FAVORITES, g_radioFavorites);
}

void ReloadAtSameRow(HWND dialog) {
    // Read before the reload, since refilling the list loses the selection. After a deletion the
    // same number means the next station: with row 2 gone, the former row 3 is selected.
    const int row = GetListSelection(dialog, IDC_RADIO_FAVORITES);
    LoadFavoritesList(dialog);
    SelectListRow(dialog, IDC_RADIO_FAVORITES, row);
}

void EditSelectedFavorite(HWND dialog) {
    const RadioFavorite* selected = GetSelectedFavorite(dialog);
    if (!selected) return;
    // The dialog works on a copy, so cancelling leaves the row in g_radioFavorites unchanged.
    RadioFavorite edited = *selected;
    if (!RunEditStationDialog(dialog, edited)) return;
    const std::wstring name(Trim(edited.name));
    const std::wstring url(Trim(edited.url));
    // A name or URL made of blanks alone is empty after trimming and ends the edit before the
    // database is touched.
    if (name.empty() || url.empty() || !UpdateRadioFavorite(edited.id, name, url)) return;
    SpeakTranslated("Station updated");
    ReloadAtSameRow(dialog);
}

void DeleteSelectedFavorite(HWND dialog) {
    const RadioFavorite* favorite = GetSelectedFavorite(dialog);
    // The reload below comes after the last use of `favorite`, which it invalidates.
    if (!favorite || !DeleteRadioFavorite(favorite->id)) return;
    SpeakTranslated("Station removed");
    ReloadAtSameRow(dialog);
}

bool FavoritesListProc(HWND dialog, KeyPress press) {
    if (press.key == VK_RETURN) {
        PlaySelectedFavorite(dialog);
    } else if (press.key == VK_F2) {
        EditSelectedFavorite(dialog);
    } else if (press.key == VK_DELETE) {
        DeleteSelectedFavorite(dialog);
    } else if (press.Is('C', MOD_CONTROL)) {
        if (const RadioFavorite* favorite = GetSelectedFavorite(dialog)) CopyStationUrl(dialog, favorite->url);
    } else {
        // Keys not taken above go to the shared reordering code, whose result tells whether it
        // used them. The order is saved with the first function and the list is refilled with the
        // second.
        return HandleMoveKey(dialog, IDC_RADIO_FAVORITES, press, g_radioFavorites, SaveRadioFavoriteOrder,
                             LoadFavoritesList);
    }
    return true;
}

std::vector<StreamOption> ReadStationFile(const std::wstring& path) {
    // Whatever is not .pls is read as M3U, including a file picked under "All Files".
    if (GetExtension(path) != L".pls") return ParseM3uStations(ReadPlaylistLines(path));
    std::vector<StreamOption> stations;
    for (const PlsEntry& entry : ReadPlsEntries(path)) AppendStation(stations, entry.file, entry.title);
    return stations;
}

}  // namespace

void InitFavoritesPage(HWND dialog) {
    HandleControlKeys(dialog, IDC_RADIO_FAVORITES, FavoritesListProc);
    // The list has to be filled before its first row can be selected.
    LoadFavoritesList(dialog);
    SelectListRow(dialog, IDC_RADIO_FAVORITES, 0);
}

void LoadFavoritesList(HWND dialog) {
    g_radioFavorites = LoadRadioFavorites();
    std::vector<std::wstring> names;
    for (const RadioFavorite& favorite : g_radioFavorites) names.push_back(favorite.name);
    FillListBox(dialog, IDC_RADIO_FAVORITES, names);
}

void PlaySelectedFavorite(HWND dialog) {
    if (const RadioFavorite* favorite = GetSelectedFavorite(dialog)) PlayEntries({favorite->url});
}

void AddFavorite(HWND dialog) {
    const std::wstring entry = GetCurrentEntry();
    // The dialog starts with the URL now playing if that is a stream, otherwise with an empty
    // field. Nothing is stored here: a true result just means that the list needs reloading.
    if (!RunAddStationDialog(dialog, IsStreamUrl(entry) ? entry : L"")) return;
    LoadFavoritesList(dialog);
    SpeakTranslated("Station added");
}

void ImportFavorites(HWND dialog) {
    const std::wstring path = ChooseFileToOpen({dialog,
                                                {{L"Playlist Files", L"*.m3u;*.m3u8;*.pls"},
                                                 {L"M3U Playlists", L"*.m3u;*.m3u8"},
                                                 {L"PLS Playlists", L"*.pls"},
                                                 {L"All Files (*.*)", L"*.*"}}});
    if (path.empty()) return;
    // Begins after the file dialog has closed, so the time spent choosing a file is not part of
    // it.
    const BlockingWork wait;
    std::size_t imported = 0;
    // In one transaction for speed, but a row that fails is only left out. Should the database end the transaction by
    // itself, it has taken the rows before with it, and no row after may be stored outside it.
    const bool kept = RunInTransaction([&] {
        for (const StreamOption& station : ReadStationFile(path)) {
            if (!IsInTransaction()) return false;
            // The comparison adds 1 or 0: of 10 stations with 2 refused, 8 are counted. A negative
            // result marks a refused row.
            imported += AddRadioFavorite(station.label, station.url) >= 0;
        }
        return true;
    });
    // Both tests are needed: if the transaction ended after five stations, `imported` is 5
    // although none of them was kept.
    if (!kept || imported == 0) return SpeakTranslated("No stations found to import");
    LoadFavoritesList(dialog);
    SpeakCounts("Imported %d stations", imported);
}

void ExportFavorites(HWND dialog) {
    if (g_radioFavorites.empty()) return SpeakTranslated("No favorites to export");
    const std::wstring path = ChooseFileToSave({.owner = dialog,
                                                .filters = {{L"M3U Playlist", L"*.m3u"}, {L"All Files (*.*)", L"*.*"}},
                                                .initial_name = L"radio_favorites.m3u"},
                                               L"m3u");
    if (path.empty()) return;
    // Writes the rows as they are in memory, in the order shown, without reading the database
    // again.
    if (!WriteWholeFile(path, FormatM3uStations(g_radioFavorites))) return SpeakTranslated("Failed to write file");
    SpeakCounts("Exported %d stations", g_radioFavorites.size());
}

void CopyStationUrl(HWND dialog, const std::wstring& url) {
    if (SetClipboardText(dialog, url)) SpeakTranslated("URL copied");
}
