/*
 * Asks for a time to seek to, or for an address to play, in a dialog with one field, and passes
 * the answer to playback. Both go through AskForText, and an empty answer changes nothing.
 */
#include "playback/windows/prompts.h"

#include "core/clipboard.h"
#include "core/prompt_dialog.h"
#include "core/text.h"
#include "playback/playlist.h"
#include "playback/transport.h"
#include "playback/windows/typed_time.h"
#include "resources/player_window_ids.h"

namespace {

INT_PTR CALLBACK JumpToTimeDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return PromptDialogProc(dialog, message, wParam, lParam);
}

INT_PTR CALLBACK OpenUrlDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    return PromptDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

void ShowJumpToTimeDialog() {
    // The field starts with the present position. An answer of "1:30" seeks to second 90, and text
    // that cannot be read as a time leaves playback alone.
    const std::wstring typed =
        AskForText({IDD_JUMP_TO_TIME, JumpToTimeDialogProc, IDC_JUMP_TIME, 63, FormatDuration(GetPlaybackPosition())});
    if (const auto seconds = ParseTypedTime(typed)) SeekTo(*seconds);
}

void ShowOpenUrlDialog() {
    // The clipboard only fills the field when it holds a web address. The answer itself is not
    // tested for that, so other text also reaches PlayEntries.
    const std::wstring copied = GetClipboardText();
    // A copied line often brings its line end along, which the field would hide.
    const std::wstring offered = IsWebUrl(copied) ? copied.substr(0, copied.find_first_of(L"\r\n")) : L"";
    const std::wstring entry = AskForText({IDD_OPEN_URL, OpenUrlDialogProc, IDC_URL, 2047, offered});
    if (!entry.empty()) PlayEntries({entry});
}
