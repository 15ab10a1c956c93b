// The Podcasts dialog's import and export of subscriptions. Each asks for the file and speaks the outcome.
#pragma once

#include <windows.h>

void ImportOpmlSubscriptions(HWND dialog);
void ExportOpmlSubscriptions(HWND dialog);
