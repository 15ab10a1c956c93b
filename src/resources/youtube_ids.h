// The controls of the YouTube dialog.
#pragma once

#define IDD_YOUTUBE 750
#define IDC_YOUTUBE_QUERY 751
#define IDC_YOUTUBE_RESULTS 752
#define IDC_YOUTUBE_LOAD_MORE 753
#define IDC_YOUTUBE_DOWNLOAD 754
