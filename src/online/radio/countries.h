// The station directory's countries, fetched in the background once a run.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The first call starts the fetch; its dialog gets WM_RADIO_COUNTRIES_LOADED if it is still open at the end.
void RequestRadioCountries(HWND dialog);
// Empty until the fetch has ended, and for good when it failed.
std::vector<std::wstring> GetRadioCountries();
