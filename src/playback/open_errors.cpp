#include "playback/open_errors.h"

#include "core/dialog.h"
#include "core/main_window.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/sound/sound.h"

namespace {

struct ErrorTexts {
    int code;
    const char* file;
    const char* url;
};

constexpr ErrorTexts kAnyOther = {0, "Unknown error.", "Could not open stream."};

constexpr ErrorTexts kErrors[] = {
    {BASS_ERROR_MEM, "Out of memory.", kAnyOther.url},
    {BASS_ERROR_FILEOPEN, "Could not open the file.", "Could not connect to URL."},
    {BASS_ERROR_FORMAT, "Unsupported sample format.", "Unsupported sample format."},
    {BASS_ERROR_SSL, kAnyOther.file, "SSL/HTTPS not supported."},
    {BASS_ERROR_NO3D, "3D sound is not available.", kAnyOther.url},
    {BASS_ERROR_NONET, kAnyOther.file, "No internet connection."},
    {BASS_ERROR_TIMEOUT, kAnyOther.file, "Connection timed out."},
    {BASS_ERROR_FILEFORM, "Unsupported file format.",
     "Unsupported stream format. Check bass_aac.dll is in lib folder."},
    {BASS_ERROR_CODEC, "Required codec is not available.", "Required codec is not available."},
};

const ErrorTexts& FindTexts(int code) {
    for (const ErrorTexts& row : kErrors) {
        if (row.code == code) return row;
    }
    return kAnyOther;
}

}  // namespace

void ShowOpenError(const std::wstring& text) { ShowMessage(GetMessageBoxOwner(), text, kProductTitle, MB_ICONERROR); }

std::wstring DescribeFileError(const std::wstring& path, int code) {
    return Translate("Cannot play file:") + (L"\n" + GetFileNamePart(path) + L"\n\n") + Translate(FindTexts(code).file);
}

std::wstring DescribeUrlError(const std::wstring& url, int code) {
    constexpr std::size_t kLongestShown = 100;
    const std::wstring shown = url.size() > kLongestShown ? CutText(url, kLongestShown) + L"..." : url;
    return Translate("Cannot play URL:") + (L"\n" + shown + L"\n\n") + Translate("Error: ") +
           Translate(FindTexts(code).url) + L" (" + Translate("code ") + std::to_wstring(code) + L")";
}

void ShowMissingVideoLibrary(const std::wstring& path) {
    const std::wstring text = Translate("Cannot play video file:") + (L"\n" + GetFileNamePart(path) + L"\n\n") +
                              Translate("Lirabel needs libmpv to play video files.") + L"\n\n" +
                              Translate("Download libmpv (libmpv-2.dll) from:") +
                              L"\nhttps://mpv.io/installation/\n\n" +
                              Translate("Then place libmpv-2.dll (or mpv-2.dll) in the lib folder of Lirabel.");
    ShowMessage(GetMessageBoxOwner(), text, kProductTitle, MB_ICONINFORMATION);
}

const char* GetVideoFailureKey(const std::wstring& media) {
    return IsWebUrl(media) ? "Failed to load video URL" : "Failed to load video";
}
