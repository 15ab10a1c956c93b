// The controls of the Options dialog that wait for OK.
#pragma once

#include <windows.h>

void ShowSettings(HWND dialog);
// Takes every control over, and tells the running program what it needs to know. Saves nothing.
void TakeSettings(HWND dialog);
