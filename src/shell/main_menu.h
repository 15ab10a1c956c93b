#pragma once

#include <windows.h>

void UpdateShuffleCheckMark();
void RefreshRecentFilesMenu(HMENU menuBar);
