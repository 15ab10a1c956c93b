/*
 * Asks for paths through the system's file and folder dialogs. Opening and saving share one
 * function that fills the system's structure, runs the dialog and splits the result buffer at its
 * nulls; the callers differ in the system call, the flags and how they read the texts. A dialog
 * that fails looks to the caller like one that was cancelled. Choosing a folder goes through the
 * shell instead.
 */
#include "core/file_dialogs.h"

#include <cderr.h>
#include <commdlg.h>
#include <shlobj.h>

#include "core/paths.h"
#include "core/text.h"
#include "platform/win/handles.h"

namespace {

constexpr DWORD kResultLength = 32768;

// The texts of the result buffer: one path, or a folder and then the names chosen in it.
std::vector<std::wstring> RunFileDialog(const FileRequest& request, decltype(GetOpenFileNameW)* show, DWORD flags,
                                        const wchar_t* extension = nullptr) {
    std::wstring filters;
    // Each text ends in a null; the one that c_str() adds behind the last pair closes the whole
    // list.
    for (const FileFilter& filter : request.filters) filters += filter.name + L'\0' + filter.patterns + L'\0';
    std::wstring result = request.initial_name;
    result.resize(kResultLength);

    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = request.owner;
    dialog.lpstrFilter = filters.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = result.data();
    dialog.nMaxFile = kResultLength;
    dialog.lpstrTitle = request.title.empty() ? nullptr : request.title.c_str();
    dialog.lpstrDefExt = extension;
    dialog.Flags = flags | OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    // The dialog leaves the current folder wherever the user has been, and the programs that we start would inherit it.
    const std::wstring currentFolder = MakeAbsolute(L".");
    const bool chosen = show(&dialog);
    SetCurrentDirectoryW(currentFolder.c_str());
    if (!chosen) {
        // A name such as a URL keeps the dialog from opening at all.
        if (CommDlgExtendedError() != FNERR_INVALIDFILENAME || request.initial_name.empty()) return {};
        // This second run has no initial name, so it cannot come here again.
        return RunFileDialog({request.owner, request.filters, request.title}, show, flags, extension);
    }

    std::vector<std::wstring> texts;
    // An empty text ends the list: "C:\Music", "a.mp3" and "b.mp3", each with its null, and one
    // more null give three texts.
    for (std::wstring_view rest = result; !rest.empty() && rest.front() != L'\0';) {
        texts.emplace_back(TakeUntil(rest, L'\0'));
    }
    return texts;
}

std::wstring FirstOf(const std::vector<std::wstring>& texts) { return texts.empty() ? L"" : texts.front(); }

}  // namespace

std::wstring ChooseFileToOpen(const FileRequest& request) {
    return FirstOf(RunFileDialog(request, GetOpenFileNameW, OFN_FILEMUSTEXIST));
}

std::vector<std::wstring> ChooseFilesToOpen(const FileRequest& request) {
    std::vector<std::wstring> texts =
        RunFileDialog(request, GetOpenFileNameW, OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT);
    // A single file comes as its full path, with no folder to join, and a cancelled dialog gives
    // no text.
    if (texts.size() < 2) return texts;
    std::vector<std::wstring> paths;
    for (std::size_t i = 1; i < texts.size(); ++i) paths.push_back(JoinPath(texts.front(), texts[i]));
    return paths;
}

std::wstring ChooseFileToSave(const FileRequest& request, const wchar_t* extension) {
    return FirstOf(RunFileDialog(request, GetSaveFileNameW, OFN_OVERWRITEPROMPT, extension));
}

std::wstring ChooseFolder(HWND owner, const std::wstring& title, bool mayCreate) {
    BROWSEINFOW browser{};
    browser.hwndOwner = owner;
    browser.lpszTitle = title.c_str();
    // The new dialog style needs COM to be initialized on the calling thread.
    browser.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | (mayCreate ? 0 : BIF_NONEWFOLDERBUTTON);
    const win::ComMemory<ITEMIDLIST> choice(SHBrowseForFolderW(&browser));
    wchar_t path[MAX_PATH];
    // `path` is filled only when the choice has a place in the file system, so both tests must
    // come before it is read.
    return choice && SHGetPathFromIDListW(choice.get(), path) ? path : L"";
}
