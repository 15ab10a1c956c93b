#include "youtube/updates/verified_download.h"

#include "core/files.h"
#include "youtube/updates/sha256.h"

bool HttpDownloadFile(const ReleaseRequest& request, const std::string& sha256, const std::wstring& target,
                      const DownloadProgress& progress) {
    if (sha256.empty()) return false;
    ReleaseResponse response(request);
    if (response.Status() != 200) return false;

    PendingFile file(target, L".new");
    Sha256 hash;
    for (std::string_view piece; !(piece = response.Read()).empty();) {
        hash.Add(piece);
        if (!file.Write(piece)) return false;
        if (progress && !progress(response.BytesRead(), response.AnnouncedLength())) return false;
    }
    return response.IsComplete() && response.BytesRead() > 0 && hash.Matches(sha256) && file.Commit();
}
