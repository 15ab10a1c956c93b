// The Podcasts dialog's list of episodes, and the description under it.
#pragma once

#include <string>
#include <vector>

#include "core/dialog.h"
#include "online/podcasts/feed.h"

// The list's rows.
inline std::vector<PodcastEpisode> g_podcastEpisodes;

void ClearPodcastEpisodes(HWND dialog);
// Fetches the feed and lists it, or shows how far the request came.
void LoadPodcastEpisodes(HWND dialog, const std::wstring& feedUrl);
// In the list's order.
std::vector<PodcastEpisode> GetSelectedEpisodes(HWND dialog);

// Asks for the description of the row with the caret, unless it is the one asked for last.
void PostEpisodePreview(HWND dialog);
void ShowEpisodeDescription(HWND dialog, int index);
// The description box's own behaviour, each time it gets the focus or new text: the caret at its start with nothing
// selected, which is where a screen reader begins to read.
void EpisodeDescriptionEditProc(HWND dialog);

// With the chapters of the first of them.
void PlaySelectedEpisodes(HWND dialog);
void PlayCaretEpisode(HWND dialog);
// Makes them the playlist, plays it and says so.
void PlayEpisodes(const std::vector<PodcastEpisode>& episodes);

// Ctrl+Up, Ctrl+Down and Ctrl+Space, for selecting rows that are not neighbours.
bool EpisodesListProc(HWND dialog, KeyPress press);
