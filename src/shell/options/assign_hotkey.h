#pragma once

#include <optional>

#include "shell/hotkeys.h"

// Lets the user change the keys and the action of `binding`. None when cancelled.
std::optional<HotkeyBinding> ShowAssignHotkeyDialog(HWND owner, const HotkeyBinding& binding, bool editing);
