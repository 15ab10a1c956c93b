/*
 * Shows a dialog with one edit field and carries its text both ways through a Prompt. That object
 * belongs to AskForText and outlives the dialog, because the call is modal.
 */
#include "core/prompt_dialog.h"

#include "core/controls.h"
#include "core/dialog.h"
#include "core/main_window.h"
#include "core/text.h"
#include "core/window_translation.h"

INT_PTR CALLBACK PromptDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* prompt = GetDialogState<Prompt>(dialog, message, lParam);
    if (message == WM_INITDIALOG) {
        TranslateDialog(dialog);
        SetControlText(dialog, prompt->field, CutText(prompt->text, prompt->max_length));
        return TRUE;
    }
    if (message != WM_COMMAND || (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL)) return FALSE;
    // Stored on Cancel as well; AskForText goes by the dialog's result and drops it then.
    prompt->text = GetControlText(dialog, prompt->field, prompt->max_length);
    EndDialog(dialog, LOWORD(wParam));
    return TRUE;
}

std::wstring AskForText(Prompt prompt) {
    return RunModalDialog(prompt.resource, g_mainWindow, prompt.procedure, &prompt) == IDOK ? prompt.text : L"";
}
