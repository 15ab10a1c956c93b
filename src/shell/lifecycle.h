// The main window's creation and destruction, which are the start-up and the shut-down of the whole program.
#pragma once

#include <windows.h>

bool StartUp(HWND window);
// Does nothing after a failed start-up, so that the settings file keeps what it held.
void ShutDown();
