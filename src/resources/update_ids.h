// The dialog that shows an update's download.
#pragma once

#define IDD_UPDATE_PROGRESS 995
#define IDC_UPDATE_BAR 996
#define IDC_UPDATE_STATUS 997
