#include "shell/options/layout_audit.h"

#include <optional>
#include <vector>

#include "core/controls.h"
#include "core/dialog.h"
#include "core/files.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/win/handles.h"
#include "resources/options_ids.h"
#include "shell/options/options_dialog.h"

namespace {

struct TruncatedControl {
    int id;
    std::wstring text;
    std::wstring class_name;
    int available_width;
    int needed_width;
};

struct Audit {
    HDC context;
    std::vector<TruncatedControl> truncated;
};

std::wstring StripMnemonics(std::wstring_view text) {
    std::wstring shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    return shown;
}

// The pixels that a control needs beside its text. None for the kinds that are not measured.
std::optional<int> GetPadding(HWND control, std::wstring_view className) {
    if (EqualsNoCase(className, L"Static")) return 2;
    if (!EqualsNoCase(className, L"Button")) return std::nullopt;
    switch (GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE:
            return 18;
    }
    return 10;
}

BOOL CALLBACK AuditControlProc(HWND control, LPARAM argument) {
    Audit& audit = *reinterpret_cast<Audit*>(argument);
    wchar_t className[64] = L"";
    GetClassNameW(control, className, std::size(className));
    const std::optional<int> padding = GetPadding(control, className);
    const std::wstring text = padding ? GetWindowString(control) : L"";
    if (text.empty()) return TRUE;

    const std::wstring shown = StripMnemonics(text);
    SIZE extent{};
    RECT rect{};
    GetTextExtentPoint32W(audit.context, shown.c_str(), static_cast<int>(shown.size()), &extent);
    GetWindowRect(control, &rect);
    const int available = rect.right - rect.left;
    const int needed = extent.cx + *padding;
    if (available < needed) audit.truncated.push_back({GetDlgCtrlID(control), text, className, available, needed});
    return TRUE;
}

// On every page, hidden or not. None when the dialog cannot be created.
std::optional<std::vector<TruncatedControl>> FindTruncatedControls() {
    const win::Owned<HWND, DestroyWindow> dialog(
        CreateDialogW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_OPTIONS), g_mainWindow, OptionsDialogProc));
    if (!dialog) return std::nullopt;

    const win::Owned<HDC, DeleteDC> context(CreateCompatibleDC(nullptr));
    if (const LRESULT font = SendMessageW(dialog.get(), WM_GETFONT, 0, 0)) {
        SelectObject(context.get(), reinterpret_cast<HFONT>(font));
    }
    Audit audit = {context.get(), {}};
    EnumChildWindows(dialog.get(), AuditControlProc, reinterpret_cast<LPARAM>(&audit));
    return audit.truncated;
}

std::wstring FormatReport(const std::vector<TruncatedControl>& controls) {
    std::string report = TranslateUtf8("Truncated controls:") + "\n\n";
    for (const TruncatedControl& control : controls) {
        const std::wstring text = control.text.size() > 60 ? CutText(control.text, 57) + L"..." : control.text;
        report += FormatText("  [%d] %s — \"%s\" (needs %d px, has %d px)\n", control.id,
                             WideToUtf8(control.class_name).c_str(), WideToUtf8(text).c_str(), control.needed_width,
                             control.available_width);
    }
    return Utf8ToWide(report);
}

void Tell(const std::wstring& text, UINT icon) { ShowMessage(g_mainWindow, text, Translate("Layout audit"), icon); }

}  // namespace

void AuditDialogLayout() {
    const auto truncated = FindTruncatedControls();
    if (!truncated) return Tell(L"Could not create Options dialog for audit.", MB_ICONERROR);
    if (truncated->empty()) return Tell(Translate("No truncated controls found."), MB_ICONINFORMATION);

    std::wstring report = FormatReport(*truncated);
    const std::wstring path = JoinPath(GetExeFolder(), L"layout_audit.txt");
    if (WriteWholeFile(path, std::string(kUtf8Mark) + WideToUtf8(ReplaceAll(report, L"\n", L"\r\n")))) {
        report += L"\n" + (Translate("Report saved to:") + (L"\n" + path));
    }
    Tell(report, MB_ICONWARNING);
}
