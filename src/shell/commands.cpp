#include "shell/commands.h"

#include "core/dialog.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "effects/commands.h"
#include "effects/parameters.h"
#include "effects/preset_menu.h"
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

    // Effects
    {IDM_PREV_EFFECT, [] { CycleEffectParameter(-1); }},
    {IDM_NEXT_EFFECT, [] { CycleEffectParameter(1); }},
    {IDM_EFFECT_UP, [] { AdjustCurrentEffect(1); }},
    {IDM_EFFECT_DOWN, [] { AdjustCurrentEffect(-1); }},
    {IDM_EFFECT_DEFAULT, ResetCurrentEffect},
    {IDM_EFFECT_MIN, SetCurrentEffectToMin},
    {IDM_EFFECT_MAX, SetCurrentEffectToMax},
    {IDM_TOGGLE_VOLUME, [] { ToggleStreamEffect(kVolume); }},
    {IDM_TOGGLE_PITCH, [] { ToggleStreamEffect(kPitch); }},
    {IDM_TOGGLE_TEMPO, [] { ToggleStreamEffect(kTempo); }},
    {IDM_TOGGLE_RATE, [] { ToggleStreamEffect(kRate); }},
    {IDM_TOGGLE_REVERB, [] { ToggleDspEffect(kReverbGroup); }},
    {IDM_TOGGLE_ECHO, [] { ToggleDspEffect(kEchoGroup); }},
    {IDM_TOGGLE_EQ, [] { ToggleDspEffect(kEqGroup); }},
    {IDM_TOGGLE_COMPRESSOR, [] { ToggleDspEffect(kCompressorGroup); }},
    {IDM_TOGGLE_STEREO_WIDTH, [] { ToggleDspEffect(kStereoWidthGroup); }},
    {IDM_TOGGLE_CENTER_CANCEL, [] { ToggleDspEffect(kCenterCancelGroup); }},
    {IDM_TOGGLE_CONVOLUTION, [] { ToggleDspEffect(kConvolutionGroup); }},
    {IDM_TOGGLE_3D_AUDIO, [] { ToggleDspEffect(kSpatialAudioGroup); }},
    {IDM_PRESET_MENU, [] { ShowEffectPresetMenu(g_mainWindow); }},
    {IDM_PRESET_SAVE, SaveCurrentAsPreset},
};

// Menus that list things: an item's id is the first one plus its index.
struct CommandRange {
    int first;
    int count;
    void (*run)(int index);
};

constexpr CommandRange kCommandRanges[] = {
    {IDM_PRESET_FIRST, kMaxMenuPresets, LoadListedPreset},
    {IDM_PRESET_DELETE_FIRST, kMaxMenuPresets, DeleteListedPreset},
};

}  // namespace

void RunCommand(int command) {
    for (const Command& row : kCommands) {
        if (row.id == command) return row.run();
    }
    for (const CommandRange& range : kCommandRanges) {
        if (command >= range.first && command < range.first + range.count) return range.run(command - range.first);
    }
}
