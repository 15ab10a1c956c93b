/*
 * Decides which file each episode gets and which episodes need no download. PathChooser first
 * records what is in the folder and what is still under way, then hands out paths one by one.
 * Numbers follow the order of the episodes, so the same list in the same order is needed to find
 * the same files again.
 */
#include "online/podcasts/download_plan.h"

#include <unordered_map>
#include <unordered_set>

#include "core/file_name.h"
#include "core/files.h"
#include "core/text.h"
#include "online/podcasts/episode_names.h"

namespace {

// Paths that the file system takes for the same have the same key.
std::wstring MakeKey(std::wstring path) {
    // Upper case has the same length, so it can be written in place.
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}

class PathChooser {
public:
    PathChooser(const std::wstring& folder, const std::vector<DownloadRequest>& unfinished) : folder_(folder) {
        // A folder that cannot be listed counts as empty.
        for (const FolderEntry& entry : ListFolder(JoinPath(folder, L"*")).value_or(std::vector<FolderEntry>{})) {
            const std::wstring path = JoinPath(folder, entry.name);
            on_disk_[MakeKey(path)] = path;
        }
        for (const DownloadRequest& request : unfinished) unfinished_urls_[MakeKey(request.path)] = request.url;
    }

    // Tries numbers until a path is neither another's nor given out before. If the folder holds
    // News.mp3, an episode of exactly that name gets this path and is skipped later, a second
    // namesake gets number 2, and one spelt NEWS cannot have number 1 either.
    std::wstring Choose(const PodcastEpisode& episode) {
        const std::wstring stem = JoinPath(folder_, MakeEpisodeStem(episode.title, folder_));
        const std::wstring extension = GetUrlFileExtension(episode.url);
        // A reference, so the count carries over to the next namesake.
        int& number = last_numbers_[stem + extension];
        for (;;) {
            const std::wstring path = MakeNumberedName(stem, ++number, extension);
            const std::wstring key = MakeKey(path);
            // The same spelling on disk, or the same URL under way, counts as the episode's own,
            // and the path is kept.
            const bool anothers = HoldsOther(on_disk_, key, path) || HoldsOther(unfinished_urls_, key, episode.url);
            // The path is reserved only when it is really given out. As the keys ignore case, this
            // also separates namesakes that differ in case and so have separate counters.
            if (!anothers && chosen_.insert(key).second) return path;
        }
    }

    bool IsOnDisk(const std::wstring& path) const { return on_disk_.contains(MakeKey(path)); }

private:
    using TextsByKey = std::unordered_map<std::wstring, std::wstring>;

    static bool HoldsOther(const TextsByKey& texts, const std::wstring& key, const std::wstring& own) {
        const auto found = texts.find(key);
        return found != texts.end() && found->second != own;
    }

    const std::wstring folder_;
    TextsByKey on_disk_;  // the path as it is spelt there
    TextsByKey unfinished_urls_;
    std::unordered_set<std::wstring> chosen_;
    std::unordered_map<std::wstring, int> last_numbers_;  // so that thousands of namesakes do not each count from 1
};

}  // namespace

DownloadPlan PlanEpisodeDownloads(const std::vector<PodcastEpisode>& episodes, const std::wstring& folder,
                                  const std::vector<DownloadRequest>& unfinished) {
    PathChooser paths(folder, unfinished);
    DownloadPlan plan;
    for (const PodcastEpisode& episode : episodes) {
        const std::wstring path = paths.Choose(episode);
        // Skipped episodes have used up their number too, which keeps the later namesakes on their
        // own files.
        if (paths.IsOnDisk(path)) {
            ++plan.skipped;
        } else {
            plan.requests.push_back({episode.title, path, episode.url});
        }
    }
    return plan;
}
