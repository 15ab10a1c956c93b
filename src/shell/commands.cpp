#include "shell/commands.h"

#include "core/dialog.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "resources/ids.h"
#include "shell/main_menu.h"

#include <shellapi.h>

namespace {

void Exit() { DestroyWindow(g_mainWindow); }

void ToggleShuffle() {
    g_shuffle = !g_shuffle;
    SpeakTranslated(g_shuffle ? "Shuffle on" : "Shuffle off");
    UpdateShuffleCheckMark();
    SaveSettings();
}

void OpenReadme() {
    const std::wstring path = JoinPath(GetExeFolder(), L"docs\\readme.txt");
    const HINSTANCE result = ShellExecuteW(g_mainWindow, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    if (reinterpret_cast<INT_PTR>(result) > 32) return;
    ShowMessage(g_mainWindow,
                Translate("Could not open readme.txt. Make sure the docs folder is present alongside Lirabel.exe."),
                Translate("Readme"), MB_ICONWARNING);
}

struct Command {
    int id;
    void (*run)();
};

constexpr Command kCommands[] = {
    // File and help
    {IDM_EXIT, Exit},
    {IDM_README, OpenReadme},

    // Transport
    {IDM_SHUFFLE, ToggleShuffle},
};

}  // namespace

void RunCommand(int command) {
    for (const Command& row : kCommands) {
        if (row.id == command) return row.run();
    }
}
