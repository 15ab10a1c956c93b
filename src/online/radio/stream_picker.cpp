/*
 * Fetches a station's streams and settles on one URL, asking the user only when there are several.
 * The result also tells a dismissed menu from a station without streams, as both leave the URL
 * empty.
 */
#include "online/radio/stream_picker.h"

#include <vector>

#include "core/dialog.h"
#include "online/radio/stream_resolution.h"
#include "platform/win/handles.h"

namespace {

std::wstring ChooseStreamOption(HWND owner, const std::vector<StreamOption>& options) {
    if (options.empty()) return {};
    // A single option needs no menu. If a menu cannot be created, the first option is taken as
    // well.
    const win::Menu menu(options.size() > 1 ? CreatePopupMenu() : nullptr);
    if (!menu) return options.front().url;

    // Command ids start at 1 because TrackPopupMenu returns 0 for a dismissed menu; choice 2 is
    // therefore options[1].
    for (std::size_t i = 0; i < options.size(); ++i) {
        AppendMenuW(menu.get(), MF_STRING, i + 1, EscapeMenuText(options[i].label).c_str());
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    const int choice = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y, 0, owner, nullptr);
    return choice > 0 ? options[choice - 1].url : L"";
}

}  // namespace

StreamPick PickStationStreamUrl(HWND owner, const StationSearchResult& station) {
    std::vector<StreamOption> options;
    {
        const BlockingWork wait;
        options = GetStationStreamOptions(station);
    }
    return {ChooseStreamOption(owner, options), !options.empty()};
}
