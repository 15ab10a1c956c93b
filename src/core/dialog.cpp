/*
 * Runs modal dialogs, dispatches their commands, lays them out when they are resized, offers keys
 * to a procedure first and shows message boxes that can wait. Resizing and key handling both
 * subclass a window with a state on the heap, which SubclassProc passes to the handler and deletes
 * with the window. ShowMessage shares a counter and a list with PostponedMessages: while such an
 * object lives, plain notices are collected, and the end of the outermost one shows them.
 */
#include "core/dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "core/controls.h"
#include "core/main_window.h"
#include "core/text.h"
#include "core/translation.h"

namespace {

template <typename State>
using SubclassHandler = LRESULT(State& state, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window owns `state` until it is destroyed.
template <typename State, SubclassHandler<State>* Handle>
LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data) {
    auto* state = reinterpret_cast<State*>(data);
    if (message != WM_NCDESTROY) return Handle(*state, window, message, wParam, lParam);
    // WM_NCDESTROY is the last message a window gets, so no handler can need the state after this.
    // The handlers themselves never see the message.
    RemoveWindowSubclass(window, SubclassProc<State, Handle>, id);
    delete state;
    return DefSubclassProc(window, message, wParam, lParam);
}

template <typename State, SubclassHandler<State>* Handle>
void Subclass(HWND window, State state) {
    auto* owned = new State(std::move(state));
    // Windows tells subclasses apart by procedure and id, so a window takes each handler once: a
    // second call would replace the stored pointer. On failure no window owns the state, so it is
    // deleted here.
    if (!SetWindowSubclass(window, SubclassProc<State, Handle>, 0, reinterpret_cast<DWORD_PTR>(owned))) delete owned;
}

struct Layout {
    struct Control {
        Anchor anchor;
        RECT start;
    };

    SIZE start_client;
    POINT minimum_window;
    std::vector<Control> controls;
};

// Works from the starting rectangles, not the current ones, so rounding does not add up over many
// changes. Anchors are percentages of the growth: at 50 pixels wider, move_x 50 shifts a control
// by 25 and grow_x 100 widens it by 50.
void ArrangeControls(const Layout& layout, HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    const int wider = client.right - layout.start_client.cx;
    const int taller = client.bottom - layout.start_client.cy;
    for (const auto& [anchor, start] : layout.controls) {
        SetWindowPos(GetDlgItem(dialog, anchor.id), nullptr, start.left + wider * anchor.move_x / 100,
                     start.top + taller * anchor.move_y / 100, start.right - start.left + wider * anchor.grow_x / 100,
                     start.bottom - start.top + taller * anchor.grow_y / 100, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RedrawWindow(dialog, nullptr, nullptr, RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

LRESULT HandleSizing(Layout& layout, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // A minimized window has no client area to speak of, which would squeeze the controls.
    if (message == WM_SIZE && wParam != SIZE_MINIMIZED) ArrangeControls(layout, dialog);
    if (message == WM_GETMINMAXINFO) reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = layout.minimum_window;
    return DefSubclassProc(dialog, message, wParam, lParam);
}

struct KeyHook {
    KeyProc* procedure;
    bool takes_enter;
};

UINT GetHeldModifiers() {
    const auto held = [](int key, UINT modifier) { return GetKeyState(key) < 0 ? modifier : 0; };
    return held(VK_CONTROL, MOD_CONTROL) | held(VK_MENU, MOD_ALT) | held(VK_SHIFT, MOD_SHIFT);
}

LRESULT HandleKeys(KeyHook& hook, HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    // Asked for Enter only, so Tab and Esc still work the dialog. Without the flag, Enter would
    // press the default button and not reach the control.
    if (message == WM_GETDLGCODE && wParam == VK_RETURN && hook.takes_enter) {
        return DefSubclassProc(control, message, wParam, lParam) | DLGC_WANTALLKEYS;
    }
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return DefSubclassProc(control, message, wParam, lParam);

    // The key's character is already in the queue. It is taken out before the procedure may open a window of its own.
    MSG character;
    const bool hasCharacter = PeekMessageW(&character, control, WM_CHAR, WM_CHAR, PM_REMOVE);
    // A handled key is dropped together with its character. Otherwise the control gets the key
    // first and then the character, as it would have from the queue.
    if (hook.procedure(GetParent(control), {static_cast<UINT>(wParam), GetHeldModifiers()})) return 0;
    const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
    if (hasCharacter) SendMessageW(control, WM_CHAR, character.wParam, character.lParam);
    return result;
}

struct Message {
    std::wstring text;
    std::wstring caption;
    UINT style;
};

int g_postponingScopes = 0;
std::vector<Message> g_postponedMessages;

}  // namespace

INT_PTR RunModalDialog(int resource, HWND owner, DLGPROC procedure, void* state) {
    return DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resource), owner, procedure,
                           reinterpret_cast<LPARAM>(state));
}

bool RunDialogCommand(HWND dialog, WPARAM wParam, std::span<const DialogCommand> commands) {
    // Esc and the close button arrive as IDCANCEL too. This comes before the table, so an entry
    // for that id would not run.
    if (LOWORD(wParam) == IDCANCEL) return EndDialog(dialog, IDCANCEL);
    for (const DialogCommand& command : commands) {
        if (command.id != LOWORD(wParam) || command.notification != HIWORD(wParam)) continue;
        command.run(dialog);
        return true;
    }
    return false;
}

// Call it while the dialog has its designed size, because the present sizes become the base of
// each later layout. `minimum` is the whole window at 96 DPI, `smallestClient` is in dialog units
// without the frame, and the larger wins on each axis: 400 at 144 DPI gives 600, which beats a
// client of 500 pixels plus a frame of 16.
void MakeResizable(HWND dialog, SIZE minimum, const std::vector<Anchor>& anchors, SIZE smallestClient) {
    RECT client, window, smallest{0, 0, smallestClient.cx, smallestClient.cy};
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    MapDialogRect(dialog, &smallest);
    const LONG frameWidth = window.right - window.left - client.right;
    const LONG frameHeight = window.bottom - window.top - client.bottom;
    Layout layout{{client.right, client.bottom},
                  {std::max<LONG>(ScaleForScreen(minimum.cx), smallest.right + frameWidth),
                   std::max<LONG>(ScaleForScreen(minimum.cy), smallest.bottom + frameHeight)},
                  {}};
    for (const Anchor& anchor : anchors) {
        RECT start;
        GetWindowRect(GetDlgItem(dialog, anchor.id), &start);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&start), 2);
        layout.controls.push_back({anchor, start});
    }
    Subclass<Layout, HandleSizing>(dialog, std::move(layout));
}

void HandleControlKeys(HWND dialog, int id, KeyProc* procedure, bool takesEnter) {
    Subclass<KeyHook, HandleKeys>(GetDlgItem(dialog, id), {procedure, takesEnter});
}

HWND GetFrontWindow(HWND window) { return IsWindowEnabled(window) ? window : GetLastActivePopup(window); }

HWND GetMessageBoxOwner() {
    HWND active = GetActiveWindow();
    return active ? active : g_mainWindow;
}

int ShowMessage(HWND owner, const std::wstring& text, const std::wstring& caption, UINT style) {
    // A box with a choice, such as Yes and No, cannot wait, because the caller needs the answer. A
    // postponed notice returns IDOK at once and drops its owner, which is looked up anew when it
    // is shown.
    if (g_postponingScopes == 0 || (style & MB_TYPEMASK) != MB_OK) {
        return MessageBoxW(owner, text.c_str(), caption.c_str(), style);
    }
    g_postponedMessages.push_back({text, caption, style});
    return IDOK;
}

bool RefuseField(HWND dialog, int id, const char* reason, const char* caption) {
    const std::wstring text = Translate(reason);
    ShowMessage(dialog, text, Translate(caption), MB_ICONWARNING);
    FocusControl(dialog, id);
    return false;
}

PostponedMessages::PostponedMessages() { ++g_postponingScopes; }

PostponedMessages::~PostponedMessages() {
    if (--g_postponingScopes > 0) return;
    // The list is emptied before the first box opens: a box runs its own message loop, in which a
    // new scope may add messages while this loop is still going.
    for (const Message& message : std::exchange(g_postponedMessages, {})) {
        ShowMessage(GetMessageBoxOwner(), message.text, message.caption, message.style);
    }
}

std::wstring EscapeMenuText(const std::wstring& text) { return ReplaceAll(text, L"&", L"&&"); }

// At 120 DPI, 100 becomes 125.
int ScaleForScreen(int pixels) { return MulDiv(pixels, static_cast<int>(GetDpiForSystem()), USER_DEFAULT_SCREEN_DPI); }

void ResizeWindow(HWND window, SIZE size) {
    SetWindowPos(window, nullptr, 0, 0, ScaleForScreen(size.cx), ScaleForScreen(size.cy),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BlockingWork::BlockingWork() : previous_cursor_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}

BlockingWork::~BlockingWork() { SetCursor(previous_cursor_); }
