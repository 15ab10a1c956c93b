// The Search page of the Internet Radio dialog.
#pragma once

#include <windows.h>

void InitSearchPage(HWND dialog);
bool SourceKnowsCountries(HWND dialog);
// Keeps what the user has typed or chosen so far.
void FillCountryCombo(HWND dialog);

void SearchStations(HWND dialog);
void PlaySelectedResult(HWND dialog);
void AddSelectedResultToFavorites(HWND dialog);
