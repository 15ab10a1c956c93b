/*
 * Appends lines with the local time to a log file that is opened and closed for each one.
 * InitLogger turns logging on by setting the path and ShutdownLogger turns it off by clearing it.
 * One lock covers the path, the rotation and the writing, so lines from several threads do not
 * mix.
 */
#include "core/logger.h"

#include <mutex>

#include "core/paths.h"
#include "core/text.h"
#include "platform/win/handles.h"

namespace {

constexpr DWORD kLargestLog = 0xFFFFF;

std::mutex g_logLock;
// Guarded by g_logLock; empty while the logger is off.
std::wstring g_logPath;

void SetLogPath(const std::wstring& path) {
    const std::lock_guard hold(g_logLock);
    g_logPath = path;
}

void RotateLogIfLarge() {
    // The caller holds g_logLock.
    WIN32_FILE_ATTRIBUTE_DATA log;
    if (!GetFileAttributesExW(g_logPath.c_str(), GetFileExInfoStandard, &log)) return;
    // The high half counts too: a file of exactly 4 GiB has a low half of 0.
    if (log.nFileSizeHigh == 0 && log.nFileSizeLow <= kLargestLog) return;
    // Keeps one older log. If the move fails, the log goes on growing.
    MoveFileExW(g_logPath.c_str(), (g_logPath + L".old").c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

std::wstring GetLogFilePath() {
    const std::wstring folder = GetLocalAppFolder();
    return folder.empty() ? L"" : JoinPath(folder, L"lirabel.log");
}

void InitLogger() {
    SetLogPath(GetLogFilePath());
    WriteLogLine("INIT", "Lirabel logger started");
}

void ShutdownLogger() {
    // Must come before the path is cleared, or the line would be dropped.
    WriteLogLine("EXIT", "Lirabel logger stopped");
    SetLogPath({});
}

void WriteLogLine(const char* tag, const char* message) {
    const std::lock_guard hold(g_logLock);
    if (g_logPath.empty()) return;

    RotateLogIfLarge();
    const auto file = win::OwnIfValid(CreateFileW(g_logPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;

    SYSTEMTIME now;
    GetLocalTime(&now);
    const std::string line = FormatText("[%04d-%02d-%02d %02d:%02d:%02d] [%s] %s\r\n", now.wYear, now.wMonth, now.wDay,
                                        now.wHour, now.wMinute, now.wSecond, tag, message);
    DWORD written = 0;
    WriteFile(file.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}
