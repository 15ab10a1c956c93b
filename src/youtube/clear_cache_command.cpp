/*
 * Asks before it empties the YouTube cache and reports the result, with the main window as owner
 * of both messages.
 */
#include "youtube/clear_cache_command.h"

#include "core/dialog.h"
#include "core/main_window.h"
#include "core/text.h"
#include "core/translation.h"
#include "youtube/cache.h"

void AskToClearYouTubeCache() {
    const std::wstring caption = Translate("Clear YouTube cache");
    // The conversion comes before the division to keep the fraction: 1,572,864 bytes show as 1.5
    // MB.
    const double megabytes = static_cast<double>(GetYouTubeCacheSize()) / (1 << 20);
    const std::string question =
        FormatText("%s\n\n%.1f MB", TranslateUtf8("Clear all cached YouTube audio?").c_str(), megabytes);
    if (ShowMessage(g_mainWindow, Utf8ToWide(question), caption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;

    // The cache is cleared while this text is being made, so only after a Yes.
    const std::string report = FormatText(TranslateUtf8("Removed %d cached files.").c_str(), ClearYouTubeCache());
    ShowMessage(g_mainWindow, Utf8ToWide(report), caption, MB_ICONINFORMATION);
}
