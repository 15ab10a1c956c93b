#pragma once

#include <windows.h>

// Every command ends here, whether it came from the menu, a key, a hotkey, the tray or another thread.
void RunCommand(int command, LPARAM argument);
