#include "core/text_dialog.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/text.h"
#include "core/window_translation.h"
#include "resources/ids.h"

namespace {

struct TextView {
    const wchar_t* caption;
    std::wstring text;
};

// There is no default button for the field to pass Enter on to.
bool CloseOnEnter(HWND dialog, KeyPress press) { return press.Is(VK_RETURN) && EndDialog(dialog, IDOK); }

INT_PTR CALLBACK TextDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* view = GetDialogState<TextView>(dialog, message, lParam);
    if (message == WM_INITDIALOG) {
        TranslateDialog(dialog);
        SetWindowTextW(dialog, view->caption);
        SetControlText(dialog, IDC_TEXT_VIEW, view->text);
        HandleControlKeys(dialog, IDC_TEXT_VIEW, CloseOnEnter);
        FocusControl(dialog, IDC_TEXT_VIEW);
        SendDlgItemMessageW(dialog, IDC_TEXT_VIEW, EM_SETSEL, 0, -1);
    } else if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

}  // namespace

// Owned by the dialog that asks, where there is one: that is the window to disable, and to get the focus back.
void ShowTextDialog(const wchar_t* caption, const std::wstring& text) {
    // The field breaks its lines at CR LF only, and a tag often has a bare LF.
    TextView view{caption, ReplaceAll(ReplaceAll(text, L"\r\n", L"\n"), L"\n", L"\r\n")};
    RunModalDialog(IDD_TEXT_VIEW, GetMessageBoxOwner(), TextDialogProc, &view);
}
