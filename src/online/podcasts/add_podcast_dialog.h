#pragma once

#include <windows.h>

// Asks for a feed's address and login, and subscribes to it if it has episodes. The login is not kept.
void AddPodcastByUrl(HWND podcastsDialog);
