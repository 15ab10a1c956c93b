// The main window, and the few calls that go up from the lower layers. Each is defined in the layer that is named.
#pragma once

#include <windows.h>

class IniText;

constexpr wchar_t kProductTitle[] = L"Lirabel";

// The window's size without a video, in pixels at 100 % scaling.
constexpr SIZE kMainWindowSize = {500, 150};

// Null until the window is being created.
inline HWND g_mainWindow = nullptr;
inline HWND g_statusBar = nullptr;
inline HWND g_videoArea = nullptr;

// From any thread.
inline void PostCommand(int command, LPARAM argument = 0) { PostMessageW(g_mainWindow, WM_COMMAND, command, argument); }

// shell/
void UpdateStatusBar();
void UpdateWindowTitle();
// Gives the window a fresh menu bar in the current language.
void InstallMainMenu();

// effects/: the [DSPEffects] and [DSPParams] sections, for LoadEffectSettingsAndRecentFiles and SaveSettings.
void LoadEffectSettings();
void SaveEffectSettings(IniText& ini);

// youtube/: [YouTube] VideoMode, for LoadSettings and SaveSettings.
void SetYouTubeVideoMode(bool on);
bool GetYouTubeVideoMode();
