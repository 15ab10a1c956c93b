/*
 * Turns the present effect settings into a named section of the settings file and back again. The
 * names stand in a list section of their own, as Count, Name0, Name1 and so on, and each preset
 * has a section called after it. Loading passes the parameters, the reverb algorithm and the other
 * groups' switches to their setters. The numbers in the keys are the enum values of parameters and
 * groups, so reordering those enums would change what saved presets mean.
 */
#include "effects/presets.h"

#include <algorithm>

#include "core/ini.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/text.h"
#include "effects/chain.h"

namespace {

constexpr wchar_t kListSection[] = L"Presets";
constexpr std::size_t kMaxNameLength = 127;
// A damaged count must not hang the program.
constexpr int kMaxListLength = 100000;

// These three stand in a preset twice: under their own keys, and among the parameters, which win.
constexpr struct {
    int id;
    const wchar_t* key;
} kNamedValues[] = {{kPitch, L"Pitch"}, {kTempo, L"Tempo"}, {kRate, L"Rate"}};

std::wstring GetPresetSectionName(const std::wstring& name) { return L"Preset_" + name; }

std::wstring NumberedKey(const wchar_t* stem, int number) { return stem + std::to_wstring(number); }

void WriteEffectPresetNames(IniText& ini, const std::vector<std::wstring>& names) {
    std::vector<IniEntry> entries = {{L"Count", std::to_wstring(names.size())}};
    for (int i = 0; i < std::ssize(names); ++i) entries.push_back({NumberedKey(L"Name", i), names[i]});
    // The whole section is replaced, so a shorter list leaves no old Name keys behind.
    ini.ReplaceSection(kListSection, entries);
}

void WriteCurrentEffects(IniText& ini, const std::wstring& section) {
    const auto writeValue = [&](const std::wstring& key, int id, int decimals) {
        ini.Set(section, key, Utf8ToWide(FormatText("%.*f", decimals, GetEffectParameterValue(id))));
    };
    for (int id = 0; id < kStreamPropertyCount; ++id) {
        ini.Set(section, NumberedKey(L"StreamEnabled", id), g_streamEffectEnabled[id] ? L"1" : L"0");
    }
    for (const auto& [id, key] : kNamedValues) writeValue(key, id, 4);
    ini.Set(section, L"ReverbAlgorithm", std::to_wstring(g_reverbAlgorithm));
    for (int group = 0; group < kEffectGroupCount; ++group) {
        ini.Set(section, NumberedKey(L"DSPEnabled", group), g_dspEnabled[group] ? L"1" : L"0");
    }
    for (int id = kPitch; id < kEffectParameterCount; ++id) writeValue(NumberedKey(L"Param", id), id, 6);
}

// The Param key wins over the named one. A preset with Tempo=10 and no Param2 gives 10, and one
// with neither gives the tempo's default. Other parameters that the preset lacks keep their
// present value.
float ReadValue(const IniSection& preset, int id) {
    double fallback = GetEffectParameterValue(id);
    for (const auto& named : kNamedValues) {
        if (named.id == id) fallback = preset.Number(named.key, GetEffectParameterInfo(id)->default_value);
    }
    return static_cast<float>(preset.Number(NumberedKey(L"Param", id), fallback));
}

}  // namespace

std::wstring CleanPresetName(std::wstring_view typed) {
    // Cut before trimming, so that a space left at the end by the cut goes too. Below, "A=B"
    // becomes "A_B".
    std::wstring name(Trim(CutText(typed, kMaxNameLength)));
    std::ranges::replace_if(
        name, [](wchar_t c) { return std::wstring_view(L"\r\n=[]").find(c) != std::wstring_view::npos; }, L'_');
    return name;
}

std::vector<std::wstring> ReadEffectPresetNames() {
    const IniSection list(kListSection);
    const int count = std::min(list.Int(L"Count", 0), kMaxListLength);
    std::vector<std::wstring> names;
    // A negative count gives an empty list. Empty names are skipped, so an index in the result can
    // be lower than the number in the key.
    for (int i = 0; i < count; ++i) {
        std::wstring name = CutText(list.Text(NumberedKey(L"Name", i)), kMaxNameLength);
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

bool SaveEffectPreset(const std::wstring& name) {
    if (name.empty()) return false;
    return UpdateSettingsFile([&](IniText& ini) {
        WriteCurrentEffects(ini, GetPresetSectionName(name));
        std::vector<std::wstring> names = ReadEffectPresetNames();
        // Compared exactly: "rock" saved beside "Rock" is listed as well. A name already listed
        // keeps its place.
        if (std::ranges::find(names, name) != names.end()) return;
        names.push_back(name);
        WriteEffectPresetNames(ini, names);
    });
}

bool LoadEffectPreset(const std::wstring& name) {
    const IniSection preset(GetPresetSectionName(name));
    // Saving always writes a Pitch key, so its absence means that there is no such preset.
    if (name.empty() || !preset.Find(L"Pitch")) return false;

    for (int id = 0; id < kStreamPropertyCount; ++id) {
        g_streamEffectEnabled[id] = preset.Int(NumberedKey(L"StreamEnabled", id), g_streamEffectEnabled[id]) != 0;
    }
    // The values first, so that no effect is switched on with those of the set-up before.
    for (int id = kPitch; id < kEffectParameterCount; ++id) SetEffectParameterValue(id, ReadValue(preset, id));
    SetReverbAlgorithm(std::clamp<int>(preset.Int(L"ReverbAlgorithm", g_reverbAlgorithm), kReverbOff, kI3dl2Reverb));
    // Reverb is left out because its algorithm, set above, says whether it is on.
    for (int group = kEchoGroup; group < kEffectGroupCount; ++group) {
        SetDspEffectEnabled(group, preset.Int(NumberedKey(L"DSPEnabled", group), g_dspEnabled[group]) != 0);
    }
    return true;
}

bool DeleteEffectPreset(const std::wstring& name) {
    if (name.empty()) return false;
    std::vector<std::wstring> names = ReadEffectPresetNames();
    // Takes out repeats too. It has to come before the test below, or the name would match itself
    // and its section would never go.
    const bool wasListed = std::erase(names, name) > 0;
    // Names that differ only in case share one section, which goes with the last of them.
    const bool shared = std::ranges::any_of(names, [&](const auto& other) { return EqualsIgnoringCase(other, name); });
    const bool written = UpdateSettingsFile([&](IniText& ini) {
        if (!shared) ini.DeleteSection(GetPresetSectionName(name));
        if (wasListed) WriteEffectPresetNames(ini, names);
    });
    return wasListed && written;
}
