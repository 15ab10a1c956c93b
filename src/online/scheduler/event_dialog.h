// The dialog for one scheduled event. Both calls are true once the event is stored.
#pragma once

#include <windows.h>

#include "core/database.h"

bool RunAddEventDialog(HWND owner);
bool RunEditEventDialog(HWND owner, const ScheduledEvent& event);
