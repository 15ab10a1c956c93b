#include "youtube/youtube_dialog.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/window_translation.h"
#include "platform/win/handles.h"
#include "playback/scoped_flag.h"
#include "resources/ids.h"
#include "resources/youtube_ids.h"
#include "youtube/cache.h"
#include "youtube/downloads.h"
#include "youtube/links.h"
#include "youtube/player.h"
#include "youtube/result_list.h"
#include "youtube/ytdlp.h"

namespace {

constexpr std::size_t kLongestQuery = 511;

HWND g_youtubeDialog = nullptr;
// Set while the dialog exists.
win::Owned<HHOOK, UnhookWindowsHookEx> g_modalLoopHook;

// A hotkey opens the dialog at any time, also while the loop of another dialog or of a message box takes the messages.
// Each of those offers them to this hook first.
LRESULT CALLBACK HandleKeysInModalLoop(int code, WPARAM wParam, LPARAM lParam) {
    // IsDialogMessage offers the message once more.
    static bool handling = false;
    auto* message = reinterpret_cast<MSG*>(lParam);
    if (code == MSGF_DIALOGBOX && !handling && GetAncestor(message->hwnd, GA_ROOT) == g_youtubeDialog) {
        const ScopedFlag scope(handling);
        if (IsDialogMessageW(g_youtubeDialog, message)) return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void EmptyResultsList(HWND dialog) {
    ForgetYouTubeResults();
    FillYouTubeResultsList(dialog);
}

void SubmitYouTubeQuery(HWND dialog) {
    const std::wstring text = GetControlText(dialog, IDC_YOUTUBE_QUERY, kLongestQuery);
    if (text.empty()) return;
    EmptyResultsList(dialog);

    const auto link = IsYouTubeLink(text) ? ParseYouTubeUrl(text) : std::nullopt;
    if (!link || link->is_channel) {
        ListYouTubeSearch(dialog, text);
    } else if (link->is_playlist) {
        ListYouTubePlaylist(dialog, link->id);
    } else {
        PlayYouTubeVideo(link->id);
    }
}

void PlaySelectedYouTubeResult(HWND dialog) {
    if (const auto result = GetSelectedYouTubeResult(dialog)) PlayYouTubeVideo(result->video_id);
}

void DownloadSelectedYouTubeItem(HWND dialog) {
    const auto result = GetSelectedYouTubeResult(dialog);
    if (!result) return;
    SpeakTranslated("Downloading");
    const BlockingWork downloading;
    const std::wstring path = DownloadYouTubeAudio(result->video_id, result->title);
    if (path.empty()) return SpeakTranslated("Download failed");
    SpeakWideText(Translate("Downloaded: ") + GetFileNamePart(path));
}

void OnEnter(HWND dialog) {
    const int focus = GetDlgCtrlID(GetFocus());
    if (focus == IDC_YOUTUBE_QUERY) SubmitYouTubeQuery(dialog);
    if (focus == IDC_YOUTUBE_RESULTS) PlaySelectedYouTubeResult(dialog);
}

constexpr DialogCommand kCommands[] = {
    {IDOK, BN_CLICKED, OnEnter},
    {IDC_YOUTUBE_RESULTS, LBN_DBLCLK, PlaySelectedYouTubeResult},
    {IDC_YOUTUBE_RESULTS, LBN_SELCHANGE, OnYouTubeSelectionChanged},
    {IDC_YOUTUBE_LOAD_MORE, BN_CLICKED, LoadMoreYouTubeResults},
    {IDC_YOUTUBE_DOWNLOAD, BN_CLICKED, DownloadSelectedYouTubeItem},
};

void OnInitDialog(HWND dialog) {
    g_youtubeDialog = dialog;
    g_modalLoopHook.reset(SetWindowsHookExW(WH_MSGFILTER, HandleKeysInModalLoop, nullptr, GetCurrentThreadId()));
    TranslateDialog(dialog);
    MakeResizable(dialog, {400, 300},
                  {{IDC_YOUTUBE_QUERY, 0, 0, 100, 0},
                   {IDC_YOUTUBE_RESULTS, 0, 0, 100, 100},
                   {IDC_YOUTUBE_LOAD_MORE, 0, 100, 0, 0},
                   {IDC_YOUTUBE_DOWNLOAD, 0, 100, 0, 0},
                   {IDCANCEL, 100, 100, 0, 0}});
    EmptyResultsList(dialog);
    FocusControl(dialog, IDC_YOUTUBE_QUERY);
}

void OnDestroy(HWND dialog) {
    g_modalLoopHook.reset();
    g_youtubeDialog = nullptr;
    ForgetYouTubeResults();
    // A page that is still in the queue would never be freed.
    for (MSG late; PeekMessageW(&late, dialog, WM_YOUTUBE_MORE_LOADED, WM_YOUTUBE_MORE_LOADED, PM_REMOVE);) {
        if (late.message == WM_QUIT) return PostQuitMessage(static_cast<int>(late.wParam));
        OnYouTubeMoreLoaded(dialog, late.lParam);
    }
}

INT_PTR CALLBACK YouTubeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            return FALSE;
        case WM_COMMAND:
            return LOWORD(wParam) == IDCANCEL ? DestroyWindow(dialog) : RunDialogCommand(dialog, wParam, kCommands);
        case WM_YOUTUBE_MORE_LOADED:
            OnYouTubeMoreLoaded(dialog, lParam);
            return TRUE;
        case WM_DESTROY:
            OnDestroy(dialog);
            return FALSE;
    }
    return FALSE;
}

}  // namespace

void ShowYouTubeDialog(HWND owner) {
    if (!g_youtubeDialog && !IsYtdlpAvailable()) {
        ShowMessage(owner, Translate("yt-dlp is not configured. Please set the yt-dlp path in Options > YouTube tab."),
                    Translate("YouTube"), MB_ICONWARNING);
        return;
    }
    if (!g_youtubeDialog)
        CreateDialogW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_YOUTUBE), owner, YouTubeDialogProc);
    // One that is open already is hidden while its owner is minimised.
    ShowWindow(g_youtubeDialog, SW_SHOW);
    SetForegroundWindow(g_youtubeDialog);
}

HWND GetYouTubeDialogWindow() { return g_youtubeDialog; }

void ResetYouTubeState() {
    CleanYouTubeTempFolder();
    ForgetYouTubeResults();
}
