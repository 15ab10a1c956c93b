#include "youtube/updates/update_check.h"

#include <memory>
#include <thread>

#include "core/main_window.h"
#include "core/settings.h"
#include "resources/ids.h"
#include "version.h"
#include "youtube/updates/release_response.h"
#include "youtube/updates/release_sources.h"
#include "youtube/worker.h"

namespace {

constexpr std::chrono::seconds kStartupDelay{3};

struct UpdateCheckJob {
    HWND window;
    bool automatic;
};

// The body whatever the status: an error page holds no list, and is reported as that.
std::string HttpGetReleaseApi(const std::wstring& url) {
    const wchar_t* headers = L"Accept: application/vnd.github.v3+json\r\nUser-Agent: Lirabel/1.0";
    return ReleaseResponse({.url = url, .headers = headers, .tls12_only = true}).ReadText();
}

UpdateInfo CheckForUpdate() {
    const std::string releaseList = HttpGetReleaseApi(std::wstring(kRepositoryApi) + kOwnRepository + L"/releases");
    if (!releaseList.empty()) return ReadNewestRelease(releaseList, GetRunningBuild());
    UpdateInfo failure;
    failure.error = "Failed to connect to GitHub. Please check your internet connection.";
    return failure;
}

void UpdateCheckThreadProc(UpdateCheckJob job) {
    auto update = std::make_unique<UpdateInfo>(CheckForUpdate());
    update->automatic = job.automatic;
    PostOwned(job.window, WM_UPDATE_CHECK_RESULT, std::move(update));
}

void RunStartupUpdateCheck(HWND window) {
    std::this_thread::sleep_for(kStartupDelay);
    if (IsWindow(window)) StartUpdateCheck(window, true);
}

void StartupUpdateThreadProc(HWND window) { RunStartupUpdateCheck(window); }

}  // namespace

BuildIdentity GetRunningBuild() {
    char commit[8] = {};
    LoadStringA(GetModuleHandleW(nullptr), IDS_COMMIT, commit, sizeof commit);
    return {LIRABEL_VERSION, commit};
}

void StartUpdateCheck(HWND window, bool automatic) {
    StartWorker(UpdateCheckThreadProc, UpdateCheckJob{window, automatic});
}

void StartStartupUpdateCheck() {
    if (g_checkForUpdates) StartWorker(StartupUpdateThreadProc, g_mainWindow);
}
