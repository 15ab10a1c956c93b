#include "playback/audio_engine.h"

#include <future>
#include <system_error>

#include "core/dialog.h"
#include "core/engine_state.h"
#include "core/main_window.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/speech_queue.h"
#include "core/text.h"
#include "core/translation.h"
#include "platform/win/handles.h"
#include "playback/chapters.h"
#include "playback/stream_chain.h"
#include "resources/ids.h"

namespace {

constexpr std::uint32_t kOutputFrequency = 44100;

constexpr const wchar_t* kPlugins[] = {L"bassflac.dll", L"bassopus.dll", L"basswma.dll",  L"basswv.dll",
                                       L"bassape.dll",  L"bassalac.dll", L"bassmidi.dll", L"basscd.dll",
                                       L"bassdsd.dll",  L"basshls.dll",  L"bassmix.dll",  L"bass_aac.dll"};

std::vector<std::wstring> g_loadedPlugins;
std::vector<std::wstring> g_failedPlugins;
SoundHandle g_soundFont = 0;
// Whether the output device started. Until that is known, the device's number and the chosen name are for the thread
// that starts it.
std::future<bool> g_deviceStarted;

void LoadBassPlugins() {
    const std::wstring folder = JoinPath(GetExeFolder(), L"lib");
    for (const wchar_t* name : kPlugins) {
        const bool loaded = BASS_PluginLoad(JoinPath(folder, name).c_str(), BASS_UNICODE) != 0;
        (loaded ? g_loadedPlugins : g_failedPlugins).emplace_back(name);
    }
}

int FindAudioDeviceIndex() {
    if (g_deviceName.empty()) return kDefaultDevice;
    for (const AudioDevice& device : ListAudioDevices()) {
        if (device.name == g_deviceName) return device.number;
    }
    return kDefaultDevice;
}

std::wstring GetAudioDeviceName(int number) {
    BASS_DEVICEINFO info;
    return number > 0 && BASS_GetDeviceInfo(number, &info) ? info.name : L"";
}

// After `failed` did not start.
bool FallBackToDefaultDevice(int failed) {
    if (failed == kDefaultDevice || !BASS_Init(kDefaultDevice, kOutputFrequency)) return false;
    g_deviceIndex = kDefaultDevice;
    g_deviceName.clear();
    return true;
}

std::wstring JoinNames(const std::vector<std::wstring>& names) {
    std::wstring text;
    for (const std::wstring& name : names) text += (text.empty() ? L"" : L", ") + name;
    return text.empty() ? L"(none)" : text;
}

// Once, at the start: a font that fails to load is silently absent.
void LoadSoundFont() {
    if (g_soundFont) BASS_MIDI_FontFree(g_soundFont);
    BASS_SetConfig(BASS_CONFIG_MIDI_VOICES, g_midiMaxVoices);
    g_soundFont = g_midiSoundFont.empty() ? 0 : BASS_MIDI_FontInit(g_midiSoundFont.c_str(), BASS_UNICODE);
    GiveSoundFont(0);
}

}  // namespace

void ApplyBuffering() {
    BASS_SetConfig(BASS_CONFIG_BUFFER, g_bufferSize);
    BASS_SetConfig(BASS_CONFIG_UPDATEPERIOD, g_updatePeriod);
}

void GiveSoundFont(SoundHandle midiStream) {
    const BASS_MIDI_FONT everyPreset = {g_soundFont, -1, 0};
    if (g_soundFont) BASS_MIDI_StreamSetFonts(midiStream, &everyPreset, 1);
}

void StartAudioDevice() {
    ApplyBuffering();
    BASS_SetConfig(BASS_CONFIG_FLOATDSP, 1);
    const auto open = [] {
        g_deviceIndex = FindAudioDeviceIndex();
        return BASS_Init(g_deviceIndex, kOutputFrequency) || FallBackToDefaultDevice(g_deviceIndex);
    };
    try {
        g_deviceStarted = std::async(std::launch::async, open);
    } catch (const std::system_error&) {
        // Without a thread of its own the device opens when it is waited for, as the window is built.
        g_deviceStarted = std::async(std::launch::deferred, open);
    }
}

bool InitAudioEngine(HWND window) {
    if (!g_deviceStarted.valid()) StartAudioDevice();
    if (!g_deviceStarted.get()) {
        const char* failure = "Failed to initialize BASS audio library.";
        ShowMessage(window, g_deviceIndex == kDefaultDevice ? Utf8ToWide(failure) : Translate(failure), kProductTitle,
                    MB_ICONERROR);
        return false;
    }

    LoadBassPlugins();
    LoadSoundFont();
    BASS_SetConfigPtr(BASS_CONFIG_NET_AGENT, "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36");
    BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 30000);
    BASS_SetConfig(BASS_CONFIG_NET_BUFFER, 10000);
    BASS_SetConfig(BASS_CONFIG_NET_PREBUF, 50);
    return true;
}

void FreeAudioEngine() {
    CloseAudioChain();
    BASS_Free();
}

std::wstring FormatPluginReport() {
    return L"Loaded: " + JoinNames(g_loadedPlugins) + L"\nFailed: " + JoinNames(g_failedPlugins);
}

std::vector<AudioDevice> ListAudioDevices() {
    std::vector<AudioDevice> devices;
    BASS_DEVICEINFO info;
    for (int number = 1; BASS_GetDeviceInfo(number, &info); ++number) {
        const bool inUse =
            g_deviceIndex == kDefaultDevice ? (info.flags & BASS_DEVICE_DEFAULT) != 0 : number == g_deviceIndex;
        if (info.flags & BASS_DEVICE_ENABLED) devices.push_back({number, info.name, inUse});
    }
    return devices;
}

bool SwitchAudioDevice(int number) {
    const std::wstring media = g_outputStream ? GetOpenMedia() : L"";
    const std::uint32_t state = BASS_ChannelIsActive(g_outputStream);
    const Start start = {state == BASS_ACTIVE_PLAYING || state == BASS_ACTIVE_STALLED, GetAudioPosition()};

    FreeAudioEngine();
    if (!BASS_Init(number, kOutputFrequency)) {
        FallBackToDefaultDevice(number);
        return false;
    }
    g_deviceIndex = number;
    g_deviceName = GetAudioDeviceName(number);
    if (!media.empty()) {
        // They may have come from a podcast's feed, which the file alone would not bring back.
        SetExternalChapters(g_chapters);
        OpenMediaFile(media, start);
    }
    return true;
}

void SelectAudioDevice(int number) {
    if (number <= 0) return;
    if (!SwitchAudioDevice(number)) return SpeakTranslated("Failed to switch audio device");
    SaveSettings();
    SpeakWideText(Translate("Switched to ") + g_deviceName);
}

void ShowAudioDeviceMenu(HWND owner) {
    const std::vector<AudioDevice> devices = ListAudioDevices();
    if (devices.empty()) return SpeakTranslated("No audio devices found");

    const win::Menu menu(CreatePopupMenu());
    for (const AudioDevice& device : devices) {
        AppendMenuW(menu.get(), device.in_use ? MF_CHECKED : MF_UNCHECKED, IDM_DEVICE_FIRST + device.number,
                    EscapeMenuText(device.name).c_str());
    }

    // A menu gets the keys only while its owner is in front, and a hotkey may ask for it from the tray or over a
    // dialog.
    owner = GetFrontWindow(owner);
    const bool hidden = !IsWindowVisible(owner);
    if (hidden) ShowWindow(owner, SW_SHOW);
    SetForegroundWindow(owner);
    POINT cursor{};
    GetCursorPos(&cursor);
    const int chosen = TrackPopupMenu(menu.get(), TPM_RETURNCMD | TPM_NONOTIFY, cursor.x, cursor.y, 0, owner, nullptr);
    if (chosen != 0) SelectAudioDevice(chosen - IDM_DEVICE_FIRST);
    if (hidden) ShowWindow(owner, SW_HIDE);
}
