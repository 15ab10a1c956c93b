#include "shell/file_types.h"

#include <windows.h>

#include <shlobj.h>

#include <string>

#include "core/paths.h"

namespace {

constexpr wchar_t kProgramId[] = L"Lirabel.AudioFile";

constexpr const wchar_t* g_fileTypes[] = {
    L".mp3", L".mp2",  L".mp1",  L".wav", L".ogg",  L".oga", L".aiff", L".aif",  L".flac", L".aac",
    L".m4a", L".m4b",  L".m4r",  L".mp4", L".wma",  L".wmv", L".opus", L".wv",   L".ape",  L".alac",
    L".mid", L".midi", L".rmi",  L".kar", L".dff",  L".dsf", L".cda",  L".mod",  L".s3m",  L".xm",
    L".it",  L".mtm",  L".umx",  L".m3u", L".m3u8", L".pls", L".mkv",  L".avi",  L".mov",  L".webm",
    L".flv", L".ts",   L".m2ts", L".vob", L".ogv",  L".3gp", L".mpg",  L".mpeg", L".m4v",
};

std::wstring ClassKey(const std::wstring& name) { return L"Software\\Classes\\" + name; }

void SetDefaultValue(const std::wstring& key, const std::wstring& text) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), nullptr, REG_SZ, text.c_str(),
                    static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

bool IsExtensionAssociated(const wchar_t* extension) {
    wchar_t opener[256];
    DWORD size = sizeof opener;
    return RegGetValueW(HKEY_CURRENT_USER, ClassKey(extension).c_str(), nullptr, RRF_RT_REG_SZ, nullptr, opener,
                        &size) == ERROR_SUCCESS &&
           std::wstring_view(opener) == kProgramId;
}

void RegisterFileType(const wchar_t* extension, bool associate) {
    if (!associate) {
        // Fails when the key has subkeys, which belong to others.
        RegDeleteKeyW(HKEY_CURRENT_USER, ClassKey(extension).c_str());
        return;
    }
    SetDefaultValue(ClassKey(extension), kProgramId);
    SetDefaultValue(ClassKey(kProgramId), L"Lirabel Audio File");
    SetDefaultValue(ClassKey(kProgramId) + L"\\shell\\open\\command", L"\"" + GetExePath() + L"\" \"%1\"");
}

void AssociateFileTypes(bool associate) {
    bool changed = false;
    for (const wchar_t* extension : g_fileTypes) {
        if (IsExtensionAssociated(extension) == associate) continue;
        RegisterFileType(extension, associate);
        changed = true;
    }
    // Once for all of them: the shell rebuilds its icons each time.
    if (changed) SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace

void RegisterAllFileTypes() { AssociateFileTypes(true); }

void UnregisterFileTypes() { AssociateFileTypes(false); }
