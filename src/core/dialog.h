// What every dialog does in the same way: running, resizing, taking keys, asking and telling.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <vector>

// Returns what the procedure passed to EndDialog.
INT_PTR RunModalDialog(int resource, HWND owner, DLGPROC procedure, void* state = nullptr);

// The state that was passed to RunModalDialog. Call it first in the procedure; it is null before WM_INITDIALOG.
template <typename State>
State* GetDialogState(HWND dialog, UINT message = WM_NULL, LPARAM lParam = 0) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    return reinterpret_cast<State*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

struct DialogCommand {
    int id;
    int notification;  // BN_CLICKED, LBN_DBLCLK and the like
    void (*run)(HWND dialog);
};

// For WM_COMMAND: runs the row that `wParam` names, and ends the dialog on Cancel. False for anything else.
bool RunDialogCommand(HWND dialog, WPARAM wParam, std::span<const DialogCommand> commands);

// How a control follows its dialog: which share, in per cent, of the dialog's growth moves it and stretches it.
struct Anchor {
    int id;
    int move_x, move_y, grow_x, grow_y;
};

// From now on the controls follow the dialog's size, starting from their places in the template. `minimum` is the
// smallest window, frame included, in pixels at 100 % scaling, and is scaled for the screen as the main window is.
// `smallestClient`, in dialog units, is the least room that the dialog's pages need: where the screen's font and
// frames make that larger than `minimum`, the window stops there instead.
void MakeResizable(HWND dialog, SIZE minimum, const std::vector<Anchor>& anchors, SIZE smallestClient = {});

struct KeyPress {
    UINT key;        // VK_*, or a capital letter
    UINT modifiers;  // MOD_CONTROL, MOD_ALT, MOD_SHIFT

    bool Is(UINT wanted, UINT wantedModifiers = 0) const { return key == wanted && modifiers == wantedModifiers; }
};

// True when the key was taken; the control then sees neither the key nor its character.
using KeyProc = bool(HWND dialog, KeyPress press);

// Offers a control's keys to `procedure` first. Escape stays the dialog's Cancel, and so does Enter its default
// button unless `takesEnter` is set.
void HandleControlKeys(HWND dialog, int id, KeyProc* procedure, bool takesEnter = true);

// The window itself or, while it waits for a modal dialog and so takes no keys, that dialog.
HWND GetFrontWindow(HWND window);
// The thread's active window, else the main window.
HWND GetMessageBoxOwner();
// `style` holds the MB_* icon and buttons. Returns the button pressed.
int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style);
// Says in a warning box why a form is refused, and leads to the field. Both texts are translated. Returns false.
bool RefuseField(HWND dialog, int id, const char* reason, const char* caption);

// Around work that must go on with nobody at the desk: a box that asks nothing is shown when the scope ends.
class PostponedMessages {
public:
    PostponedMessages();
    PostponedMessages(const PostponedMessages&) = delete;
    PostponedMessages& operator=(const PostponedMessages&) = delete;
    ~PostponedMessages();
};

// For a menu item whose text is not ours: "&" is shown, and does not mark a key.
std::wstring EscapeMenuText(const std::wstring& text);

// Pixels at 100 % scaling to pixels on this screen.
int ScaleForScreen(int pixels);
// `size` is in pixels at 100 % scaling. The window keeps its place and its Z order.
void ResizeWindow(HWND window, SIZE size);

// Around work that blocks the UI thread: the cursor shows the wait. Only the message loop speaks, so what was queued
// before the work is heard with its outcome, as one utterance.
class BlockingWork {
public:
    BlockingWork();
    BlockingWork(const BlockingWork&) = delete;
    BlockingWork& operator=(const BlockingWork&) = delete;
    ~BlockingWork();

private:
    HCURSOR previous_cursor_;
};
