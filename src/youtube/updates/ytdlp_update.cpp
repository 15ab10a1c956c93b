#include "youtube/updates/ytdlp_update.h"

#include <string_view>
#include <thread>

#include "core/ini.h"
#include "core/json_scan.h"
#include "core/paths.h"
#include "core/text.h"
#include "core/url.h"
#include "core/ytdlp_path.h"
#include "youtube/updates/release_answers.h"
#include "youtube/updates/release_sources.h"
#include "youtube/updates/verified_download.h"
#include "youtube/worker.h"

namespace {

constexpr std::chrono::seconds kStartupDelay{5};
constexpr int kMostRedirects = 3;
constexpr wchar_t kSection[] = L"YouTube";
constexpr wchar_t kVersionKey[] = L"YtdlpVersion";

// The release tag is read as the update check reads the rest of such an answer.
std::string ExtractJsonTagA(std::string_view json, std::string_view key) { return ExtractJsonStringA(json, key); }

std::string HttpGetYtdlpRelease() {
    return ReleaseResponse({std::wstring(kRepositoryApi) + kYtdlpRepository + L"/releases/latest"}).ReadText();
}

// The checksum is that of the release `tag`, so that a still newer file is never recorded as this version.
bool DownloadYtdlpExecutable(const std::wstring& tag, const std::wstring& target) {
    const std::wstring releases = std::wstring(kRepositorySite) + kYtdlpRepository + L"/releases/";
    const std::string checksums =
        ReleaseResponse({releases + L"download/" + PercentEncodeQuery(tag) + L"/SHA2-256SUMS", kMostRedirects})
            .ReadText();
    return HttpDownloadFile({releases + L"latest/download/yt-dlp.exe", kMostRedirects},
                            FindListedSha256(checksums, "yt-dlp.exe"), target);
}

void YtdlpSelfUpdateThreadProc() {
    std::this_thread::sleep_for(kStartupDelay);
    // The release service answers with indented JSON, a blank after each colon.
    const std::wstring tag = Utf8ToWide(ExtractJsonTagA(HttpGetYtdlpRelease(), "tag_name"));
    if (tag.empty()) return;

    const std::wstring target = GetSelfUpdatedYtdlpPath();
    if (target.empty() || (tag == IniSection(kSection).Text(kVersionKey) && PathExists(target))) return;
    if (!DownloadYtdlpExecutable(tag, target)) return;
    SetYtdlpPath(target);
    UpdateSettingsFile([&](IniText& ini) { ini.Set(kSection, kVersionKey, tag); });
}

}  // namespace

void StartYtdlpSelfUpdate() { StartWorker(YtdlpSelfUpdateThreadProc); }
