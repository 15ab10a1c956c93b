/*
 * Builds the pairs of functions that move a setting into a dialog control and back. The factories
 * that are given a setting capture it by reference, so the setting must outlive the Option. Taking
 * a control ends in Store or in a caller's function, and the result tells whether the setting
 * changed. The number and per cent lists rest on the general Choice, which deals only in item
 * indexes.
 */
#include "shell/options/option.h"

#include <algorithm>
#include <cwchar>

#include "core/text.h"

namespace {

template <typename Number>
Option MakeNumberField(int id, Number& setting, int low, int high) {
    return {[id, &setting](HWND dialog) {
                // A fraction is rounded away here: a float of 99.6 shows as 100, and is taken back
                // as 100 if that is in range.
                SetControlText(dialog, id, Utf8ToWide(FormatText("%.0f", static_cast<double>(setting))));
            },
            [id, &setting, low, high](HWND dialog) {
                const std::optional<long long> number = ReadDigits(dialog, id);
                return number && *number >= low && *number <= high && Store(setting, static_cast<Number>(*number));
            }};
}

}  // namespace

std::optional<long long> ReadDigits(HWND dialog, int id) {
    const std::wstring text(Trim(GetControlText(dialog, id)));
    // Only plain digits pass, so "-5" and "1.5" give none, and a number that is returned is not
    // negative.
    if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos) return std::nullopt;
    return std::wcstoll(text.c_str(), nullptr, 10);
}

Option TextField(int id, std::wstring& setting, std::size_t maxLength) {
    return {[id, &setting, maxLength](HWND dialog) {
                SetControlText(dialog, id, setting);
                // Windows applies this limit to typing and pasting, not to a text set by code, so
                // taking the field still has to cut.
                SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, maxLength, 0);
            },
            [id, &setting, maxLength](HWND dialog) {
                // A longer text that came from the settings file stays whole.
                const std::wstring text = GetControlText(dialog, id);
                return text != setting && Store(setting, CutText(text, maxLength));
            }};
}

Option NumberField(int id, int& setting, int low, int high) { return MakeNumberField(id, setting, low, high); }

Option NumberField(int id, float& setting, int low, int high) { return MakeNumberField(id, setting, low, high); }

Option Choice(int id, std::vector<std::wstring> items, std::function<int()> current, std::function<bool(int)> choose) {
    return {[id, items, current](HWND dialog) { FillComboBox(dialog, id, items, current()); },
            [id, choose](HWND dialog) {
                const int item = GetComboSelection(dialog, id);
                // A negative item stops here, so the choose functions below can use it as an index
                // into their lists.
                return item >= 0 && choose(item);
            }};
}

Option Choice(int id, int& setting, std::vector<std::wstring> items) {
    return Choice(
        id, std::move(items), [&setting] { return setting; }, [&setting](int item) { return Store(setting, item); });
}

std::vector<std::wstring> NumberList::Items() const {
    std::vector<std::wstring> items;
    for (const int number : numbers) items.push_back(number == 0 ? L"Off" : std::to_wstring(number) + unit);
    return items;
}

int NumberList::IndexOf(int number) const {
    // The fallback must itself be in the list, or the index would lie one past the end. With 128,
    // 160, 192 and a fallback of 192, a setting of 200 gives index 2.
    const int shown = std::ranges::count(numbers, number) > 0 ? number : fallback;
    return static_cast<int>(std::ranges::find(numbers, shown) - numbers.begin());
}

Option NumberChoice(int id, int& setting, const NumberList& list) {
    return Choice(
        id, list.Items(), [&setting, list] { return list.IndexOf(setting); },
        [&setting, list](int item) { return Store(setting, list.numbers[item]); });
}

Option PercentChoice(int id, float& fraction, const NumberList& list) {
    // The list is searched in per cent while the setting is a fraction: item 2 of 1, 2, 5 stores
    // 0.05.
    return Choice(
        id, list.Items(), [&fraction, list] { return list.IndexOf(ToPercent(fraction)); },
        [&fraction, list](int item) { return Store(fraction, static_cast<float>(list.numbers[item]) / 100); });
}
