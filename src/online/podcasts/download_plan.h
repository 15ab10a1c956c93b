#pragma once

#include <string>
#include <vector>

#include "online/downloads/download_manager.h"
#include "online/podcasts/feed.h"

struct DownloadPlan {
    std::vector<DownloadRequest> requests;
    int skipped = 0;  // their files are there already
};

// Gives each episode a file of its own in `folder`. Namesakes are numbered in order, and so is an episode whose name
// belongs to another one of the `unfinished` downloads, or to a file that spells it in another case.
DownloadPlan PlanEpisodeDownloads(const std::vector<PodcastEpisode>& episodes, const std::wstring& folder,
                                  const std::vector<DownloadRequest>& unfinished);
