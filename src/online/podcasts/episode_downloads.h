// The Podcasts dialog's two download buttons.
#pragma once

#include <windows.h>

void DownloadSelectedEpisodes(HWND dialog);
void DownloadAllEpisodes(HWND dialog);
