// The keys that reach the player while another program is in front: the media keys, and the user's own bindings.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

struct HotkeyAction {
    int command;
    const wchar_t* name;
};

// The settings file holds indexes into this table: add rows at its end only.
extern const std::array<HotkeyAction, 39> g_hotkeyActions;

struct HotkeyBinding {
    int id;
    UINT modifiers;  // MOD_*
    UINT key;        // VK_*
    int action;
};

inline std::vector<HotkeyBinding> g_hotkeys;
inline int g_nextHotkeyId = 1;
// The media keys work whatever this says.
inline bool g_hotkeysEnabled = true;

void LoadHotkeys();
// A combination that another program holds stays with that program.
void RegisterHotkeys();
void UnregisterHotkeys();
// Lets `change` edit the variables above, then brings the system and the settings file in line with them.
void ChangeHotkeys(const std::function<void()>& change);

// For WM_HOTKEY.
void OnHotkey(int id);

std::wstring FormatHotkeyName(UINT modifiers, UINT key);
// Whether the key shares its scan code with another, as Left does with 4 on the numeric pad.
bool IsExtendedKey(UINT key);
