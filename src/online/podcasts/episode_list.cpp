/*
 * Fills the episode list box from a fetched feed and keeps g_podcastEpisodes in the same order, so
 * that a row number is also an index into that vector. A move of the caret posts
 * WM_PODCAST_PREVIEW to the dialog, whose handler calls ShowEpisodeDescription once the current
 * message is done. To play, selected rows become copies of their episodes, and their addresses
 * become the playlist.
 */
#include "online/podcasts/episode_list.h"

#include <utility>

#include "core/controls.h"
#include "core/speech_queue.h"
#include "core/text_dialog.h"
#include "core/translation.h"
#include "online/podcasts/markup.h"
#include "online/podcasts/requests.h"
#include "playback/chapters.h"
#include "playback/playlist.h"
#include "resources/ids.h"
#include "resources/podcast_ids.h"

namespace {

// The row whose preview was asked for last, or -1 if there was none since the list was cleared.
int g_lastPreviewIndex = -1;

// With 3 episodes, rows 0 to 2 pass while -1 and 3 do not, which is what stops MoveCaret at either
// end of the list.
bool IsEpisode(int index) { return index >= 0 && index < std::ssize(g_podcastEpisodes); }

// Accessibility counts a list's rows from 1.
void RaiseRowEvent(DWORD event, HWND list, int row) { NotifyWinEvent(event, list, OBJID_CLIENT, row + 1); }

void MoveCaret(HWND list, int row) {
    if (!IsEpisode(row)) return;
    // This moves the caret without touching the selection, and the list box sends no LBN_SELCHANGE
    // for it. The focus event and the preview must therefore be raised here.
    SendMessageW(list, LB_SETCARETINDEX, row, FALSE);
    RaiseRowEvent(EVENT_OBJECT_FOCUS, list, row);
    PostEpisodePreview(GetParent(list));
}

void ToggleSelection(HWND list, int row) {
    if (!IsEpisode(row)) return;
    // LB_GETSEL gives more than 0 for a selected row, so the comparison yields the opposite of the
    // present state: 1 becomes FALSE, 0 becomes TRUE.
    SendMessageW(list, LB_SETSEL, SendMessageW(list, LB_GETSEL, row, 0) <= 0, row);
    RaiseRowEvent(EVENT_OBJECT_SELECTIONADD, list, row);
    RaiseRowEvent(EVENT_OBJECT_STATECHANGE, list, row);
}

}  // namespace

void ClearPodcastEpisodes(HWND dialog) {
    g_podcastEpisodes.clear();
    // Without this, going from row 0 of one feed to row 0 of the next would look like no move, and
    // the old description would not be replaced.
    g_lastPreviewIndex = -1;
    FillListBox(dialog, IDC_PODCAST_EPISODES, {});
    SetControlText(dialog, IDC_PODCAST_DESCRIPTION, L"");
}

void LoadPodcastEpisodes(HWND dialog, const std::wstring& feedUrl) {
    ClearPodcastEpisodes(dialog);
    SpeakTranslated("Loading episodes");
    std::wstring title;
    FeedDiagnostics diagnostics;
    // The episodes go straight into the list's vector. The box gets its rows only after a success.
    if (!FetchPodcastFeed(feedUrl, title, g_podcastEpisodes, {}, {}, &diagnostics)) {
        SpeakTranslated("Failed to load episodes");
        ShowTextDialog(Translate("Podcast Load Failed"), FormatFeedDiagnostics(feedUrl, diagnostics));
        return;
    }
    std::vector<std::wstring> lines;
    for (const PodcastEpisode& episode : g_podcastEpisodes) lines.push_back(FormatEpisodeLine(episode));
    FillListBox(dialog, IDC_PODCAST_EPISODES, lines);
    SelectListRow(dialog, IDC_PODCAST_EPISODES, 0);
    // A selection set by the program raises no LBN_SELCHANGE, so the first description has to be
    // asked for.
    PostEpisodePreview(dialog);
    SpeakCounts("%d episodes", lines.size());
}

// The episodes are copied, so the result stays usable if the list is loaded anew.
std::vector<PodcastEpisode> GetSelectedEpisodes(HWND dialog) {
    std::vector<PodcastEpisode> episodes;
    for (const int row : GetSelectedRows(dialog, IDC_PODCAST_EPISODES)) {
        if (IsEpisode(row)) episodes.push_back(g_podcastEpisodes[row]);
    }
    return episodes;
}

void PostEpisodePreview(HWND dialog) {
    const int caret = GetListSelection(dialog, IDC_PODCAST_EPISODES);
    // The exchange stores the new caret and yields the old one. Going from 0 to 1 posts a message;
    // a second call at 1 compares 1 with 1 and posts nothing.
    if (std::exchange(g_lastPreviewIndex, caret) != caret) PostMessageW(dialog, WM_PODCAST_PREVIEW, caret, 0);
}

// The index was posted earlier and the list may have changed since, so it is checked again. An
// index that no longer fits empties the box.
void ShowEpisodeDescription(HWND dialog, int index) {
    SetControlText(dialog, IDC_PODCAST_DESCRIPTION,
                   IsEpisode(index) ? HtmlToPlainText(g_podcastEpisodes[index].description) : L"");
    EpisodeDescriptionEditProc(dialog);
}

void EpisodeDescriptionEditProc(HWND dialog) {
    SendDlgItemMessageW(dialog, IDC_PODCAST_DESCRIPTION, EM_SETSEL, 0, 0);
    SendDlgItemMessageW(dialog, IDC_PODCAST_DESCRIPTION, EM_SCROLLCARET, 0, 0);
}

void PlaySelectedEpisodes(HWND dialog) {
    const std::vector<PodcastEpisode> episodes = GetSelectedEpisodes(dialog);
    if (episodes.empty()) return;
    std::vector<Chapter> chapters;
    // Failing to get chapters does not stop playback.
    if (FetchPodcastChapters(episodes.front().chapters_url, chapters)) SetExternalChapters(chapters);
    PlayEpisodes(episodes);
}

void PlayCaretEpisode(HWND dialog) {
    if (const auto* episode = GetSelectedItem(dialog, IDC_PODCAST_EPISODES, g_podcastEpisodes))
        PlayEpisodes({*episode});
}

void PlayEpisodes(const std::vector<PodcastEpisode>& episodes) {
    std::vector<std::wstring> urls;
    for (const PodcastEpisode& episode : episodes) urls.push_back(episode.url);
    if (!PlayEntries(std::move(urls))) return;
    SpeakCounts(episodes.size() == 1 ? "Playing" : "Playing %d episodes", episodes.size());
}

bool EpisodesListProc(HWND dialog, KeyPress press) {
    // Ctrl must be the only modifier. With Shift held as well, the key is reported as unhandled.
    if (press.modifiers != MOD_CONTROL) return false;
    HWND list = GetDlgItem(dialog, IDC_PODCAST_EPISODES);
    const int caret = GetListSelection(dialog, IDC_PODCAST_EPISODES);
    switch (press.key) {
        case VK_UP:
        case VK_DOWN:
            MoveCaret(list, press.key == VK_UP ? caret - 1 : caret + 1);
            return true;
        case VK_SPACE:
            ToggleSelection(list, caret);
            return true;
    }
    return false;
}
