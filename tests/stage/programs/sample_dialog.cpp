// A sound dialog, which the tests of the dialog check spoil in one way after another.
#include <windows.h>

int main() {
    const DLGPROC procedure = [](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        const bool mayCancel = IsWindowEnabled(GetDlgItem(dialog, IDCANCEL));
        if (message == WM_COMMAND && wParam == IDCANCEL && mayCancel) return EndDialog(dialog, 0);
        if (message == WM_INITDIALOG) SetDlgItemTextW(dialog, 14, L"(Any)");
        return message == WM_INITDIALOG;
    };
    return static_cast<int>(DialogBoxW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), nullptr, procedure));
}
