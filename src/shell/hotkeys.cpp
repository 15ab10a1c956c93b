#include "shell/hotkeys.h"

#include <algorithm>
#include <cwchar>
#include <optional>

#include "core/ini.h"
#include "core/main_window.h"
#include "core/text.h"
#include "resources/ids.h"

const std::array<HotkeyAction, 39> g_hotkeyActions = {{
    {IDM_PLAY_PAUSE, L"Play/Pause"},
    {IDM_PLAY, L"Play"},
    {IDM_PAUSE, L"Pause"},
    {IDM_STOP, L"Stop"},
    {IDM_PREVIOUS, L"Previous Track"},
    {IDM_NEXT, L"Next Track"},
    {IDM_SEEK_BACKWARD, L"Seek Backward"},
    {IDM_SEEK_FORWARD, L"Seek Forward"},
    {IDM_PREV_SEEK_UNIT, L"Previous Seek Unit"},
    {IDM_NEXT_SEEK_UNIT, L"Next Seek Unit"},
    {IDM_SPEAK_SEEK_UNIT, L"Speak Seek Unit"},
    {IDM_VOLUME_UP, L"Volume Up"},
    {IDM_VOLUME_DOWN, L"Volume Down"},
    {IDM_SPEAK_ELAPSED, L"Speak Elapsed"},
    {IDM_SPEAK_REMAINING, L"Speak Remaining"},
    {IDM_SPEAK_TOTAL, L"Speak Total"},
    {IDM_SPEAK_NOW_PLAYING, L"Speak Now Playing"},
    {IDM_PREV_EFFECT, L"Previous Effect"},
    {IDM_NEXT_EFFECT, L"Next Effect"},
    {IDM_EFFECT_UP, L"Increase Effect"},
    {IDM_EFFECT_DOWN, L"Decrease Effect"},
    {IDM_TOGGLE_VOLUME, L"Toggle Volume"},
    {IDM_TOGGLE_PITCH, L"Toggle Pitch"},
    {IDM_TOGGLE_TEMPO, L"Toggle Tempo"},
    {IDM_TOGGLE_RATE, L"Toggle Rate"},
    {IDM_TOGGLE_REVERB, L"Toggle Reverb"},
    {IDM_TOGGLE_ECHO, L"Toggle Echo"},
    {IDM_TOGGLE_EQ, L"Toggle EQ"},
    {IDM_TOGGLE_COMPRESSOR, L"Toggle Compressor"},
    {IDM_TOGGLE_STEREO_WIDTH, L"Toggle Stereo Width"},
    {IDM_TOGGLE_CENTER_CANCEL, L"Toggle Center Cancel"},
    {IDM_TOGGLE_CONVOLUTION, L"Toggle Convolution Reverb"},
    {IDM_TOGGLE_3D_AUDIO, L"Toggle 3D Audio"},
    {IDM_TOGGLE_WINDOW, L"Toggle Window"},
    {IDM_YOUTUBE, L"YouTube Search"},
    {IDM_TOGGLE_RECORDING, L"Toggle Recording"},
    {IDM_SHUFFLE, L"Toggle Shuffle"},
    {IDM_DEVICE_MENU, L"Audio Device Menu"},
    {IDM_MUTE, L"Toggle Mute"},
}};

namespace {

constexpr wchar_t kSection[] = L"Hotkeys";
// The bindings' ids must stay below those of the media keys.
constexpr int kMaxBindings = HOTKEY_MEDIA_PLAY_PAUSE - 1;

struct MediaKey {
    int id;
    UINT key;
    int command;
};

constexpr MediaKey kMediaKeys[] = {
    {HOTKEY_MEDIA_PLAY_PAUSE, VK_MEDIA_PLAY_PAUSE, IDM_PLAY_PAUSE},
    {HOTKEY_MEDIA_STOP, VK_MEDIA_STOP, IDM_STOP},
    {HOTKEY_MEDIA_PREV, VK_MEDIA_PREV_TRACK, IDM_PREVIOUS},
    {HOTKEY_MEDIA_NEXT, VK_MEDIA_NEXT_TRACK, IDM_NEXT},
};

std::wstring BindingKey(std::size_t index) { return L"Hotkey" + std::to_wstring(index); }

std::optional<HotkeyBinding> ParseBinding(const std::wstring& text) {
    HotkeyBinding binding{};
    const bool whole = std::swscanf(text.c_str(), L"%u,%u,%d", &binding.modifiers, &binding.key, &binding.action) == 3;
    if (!whole || binding.action < 0 || binding.action >= std::ssize(g_hotkeyActions)) return std::nullopt;
    return binding;
}

void SaveHotkeys() {
    std::vector<IniEntry> entries = {{L"Enabled", g_hotkeysEnabled ? L"1" : L"0"},
                                     {L"Count", std::to_wstring(g_hotkeys.size())}};
    for (std::size_t i = 0; i < g_hotkeys.size(); ++i) {
        const auto& [id, modifiers, key, action] = g_hotkeys[i];
        entries.push_back({BindingKey(i), Utf8ToWide(FormatText("%u,%u,%d", modifiers, key, action))});
    }
    UpdateSettingsFile([&](IniText& ini) { ini.ReplaceSection(kSection, entries); });
}

std::wstring FormatKeyName(UINT key) {
    // Windows names a browser, volume or media key after the letter with the same scan code.
    const bool misnamed = key >= VK_BROWSER_BACK && key <= VK_LAUNCH_APP2;
    const UINT scanCode = misnamed ? 0 : MapVirtualKeyW(key, MAPVK_VK_TO_VSC) & 0xFF;
    const LONG keyData = MAKELONG(0, scanCode | (IsExtendedKey(key) ? KF_EXTENDED : 0));
    wchar_t name[64];
    if (scanCode != 0 && GetKeyNameTextW(keyData, name, std::size(name)) > 0) return name;
    return Utf8ToWide(FormatText("0x%02X", key));
}

}  // namespace

void LoadHotkeys() {
    const IniSection stored(kSection);
    g_hotkeysEnabled = stored.Int(L"Enabled", 1) != 0;
    g_hotkeys.clear();
    const int count = std::min(stored.Int(L"Count", 0), kMaxBindings);
    for (int i = 0; i < count; ++i) {
        if (auto binding = ParseBinding(stored.Text(BindingKey(i)))) {
            binding->id = g_nextHotkeyId++;
            g_hotkeys.push_back(*binding);
        }
    }
}

void RegisterHotkeys() {
    for (const MediaKey& media : kMediaKeys) RegisterHotKey(g_mainWindow, media.id, 0, media.key);
    if (!g_hotkeysEnabled) return;
    for (const HotkeyBinding& binding : g_hotkeys) {
        RegisterHotKey(g_mainWindow, binding.id, binding.modifiers, binding.key);
    }
}

void UnregisterHotkeys() {
    for (const MediaKey& media : kMediaKeys) UnregisterHotKey(g_mainWindow, media.id);
    for (const HotkeyBinding& binding : g_hotkeys) UnregisterHotKey(g_mainWindow, binding.id);
}

void ChangeHotkeys(const std::function<void()>& change) {
    UnregisterHotkeys();
    change();
    RegisterHotkeys();
    SaveHotkeys();
}

void OnHotkey(int id) {
    for (const MediaKey& media : kMediaKeys) {
        if (media.id == id) return PostCommand(media.command);
    }
    for (const HotkeyBinding& binding : g_hotkeys) {
        if (binding.id == id) return PostCommand(g_hotkeyActions[binding.action].command);
    }
}

std::wstring FormatHotkeyName(UINT modifiers, UINT key) {
    constexpr std::pair<UINT, const wchar_t*> kPrefixes[] = {
        {MOD_CONTROL, L"Ctrl+"}, {MOD_ALT, L"Alt+"}, {MOD_SHIFT, L"Shift+"}, {MOD_WIN, L"Win+"}};
    std::wstring name;
    for (const auto& [modifier, prefix] : kPrefixes) {
        if (modifiers & modifier) name += prefix;
    }
    return name + FormatKeyName(key);
}

bool IsExtendedKey(UINT key) {
    constexpr UINT kExtendedKeys[] = {VK_PRIOR, VK_NEXT,   VK_END,     VK_HOME,   VK_LEFT, VK_UP,
                                      VK_RIGHT, VK_DOWN,   VK_INSERT,  VK_DELETE, VK_LWIN, VK_RWIN,
                                      VK_APPS,  VK_DIVIDE, VK_NUMLOCK, VK_CANCEL};
    return std::ranges::count(kExtendedKeys, key) > 0;
}
