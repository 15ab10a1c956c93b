// The kinds of control in the Options dialog, each tied to the setting that it edits.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/controls.h"

struct Option {
    std::function<void(HWND dialog)> show;
    // True when the setting has changed. What cannot be read, or is out of range, leaves it as it was.
    std::function<bool(HWND dialog)> take;
    // For a setting that the running program has to be told of: called after a change.
    void (*apply)() = nullptr;

    Option Then(void (*afterChange)()) const { return {show, take, afterChange}; }
};

// True when that changes the setting.
template <typename Setting, typename Value>
bool Store(Setting& setting, const Value& value) {
    if (setting == value) return false;
    setting = value;
    return true;
}

// The digits of a field as a number, which stops at its limit. None for an empty field and for any other text.
std::optional<long long> ReadDigits(HWND dialog, int id);

template <typename Bool>
Option CheckBox(int id, Bool& setting) {
    return {[id, &setting](HWND dialog) { SetChecked(dialog, id, setting); },
            [id, &setting](HWND dialog) { return Store(setting, IsChecked(dialog, id)); }};
}

Option TextField(int id, std::wstring& setting, std::size_t maxLength);
Option NumberField(int id, int& setting, int low, int high);
Option NumberField(int id, float& setting, int low, int high);

// `current` gives the item to show, and `choose` takes the chosen one.
Option Choice(int id, std::vector<std::wstring> items, std::function<int()> current, std::function<bool(int)> choose);
// The setting is the item's index.
Option Choice(int id, int& setting, std::vector<std::wstring> items);

// The numbers that a list offers; 0 reads "Off". A setting that is none of them is shown as `fallback`.
struct NumberList {
    std::vector<int> numbers;
    int fallback;
    const wchar_t* unit;

    std::vector<std::wstring> Items() const;
    int IndexOf(int number) const;
};

Option NumberChoice(int id, int& setting, const NumberList& list);
// The numbers are per cent.
Option PercentChoice(int id, float& fraction, const NumberList& list);
