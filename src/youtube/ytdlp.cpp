/*
 * Checks that the program's file exists, runs it hidden and widens its output from UTF-8, and
 * tries a stem with each extension in turn until one names a file on the disk.
 */
#include "youtube/ytdlp.h"

#include "core/paths.h"
#include "core/text.h"
#include "core/ytdlp_path.h"

bool IsYtdlpAvailable() { return IsFile(GetYtdlpPath()); }

std::wstring RunYtdlp(const std::wstring& arguments, const ProcessLimits& limits) {
    if (!IsYtdlpAvailable()) return {};
    const auto result = RunHiddenProcess(GetYtdlpPath(), arguments, limits);
    return result ? Utf8ToWide(result->output) : L"";
}

std::wstring FindAudioFile(const std::wstring& stem, std::span<const wchar_t* const> extensions) {
    for (const wchar_t* extension : extensions) {
        if (IsFile(stem + extension)) return stem + extension;
    }
    return {};
}
