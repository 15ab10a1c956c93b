#pragma once

#include "online/downloads/download_manager.h"

// Fetches the item on a thread of its own. Whatever happens, one WM_DOWNLOAD_FINISHED follows, and the file exists only
// if that reports success.
void StartDownloadThread(DownloadItem& item);
