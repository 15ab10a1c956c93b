/*
 * Builds names that Windows accepts for a file or folder. Outside text is cut, cleaned and trimmed
 * in that order, because the cut can leave a space or dot at the end; the device check then judges
 * the finished name.
 */
#include "core/file_name.h"

#include <algorithm>

#include "core/text.h"

namespace {

bool IsForbidden(wchar_t c) {
    return c < 0x20 || c == 0x7F || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos;
}

// Windows reserves these with any extension, and with spaces before it.
bool IsDeviceName(std::wstring_view name) {
    const std::wstring stem = ToLowerAscii(Trim(name.substr(0, name.find(L'.'))));
    for (const wchar_t* device : {L"con", L"prn", L"aux", L"nul", L"conin$", L"conout$"}) {
        if (stem == device) return true;
    }
    // "COM1 .log" has the stem "com1" and is reserved; "com10.log" is not.
    return stem.size() == 4 && (stem.starts_with(L"com") || stem.starts_with(L"lpt")) &&
           stem.find_first_of(L"0123456789¹²³", 3) == 3;
}

}  // namespace

std::wstring AvoidDeviceName(const std::wstring& name) { return IsDeviceName(name) ? L"_" + name : name; }

std::wstring MakeSafeFileName(std::wstring_view text, std::size_t maxLength) {
    std::wstring name = CutText(text, maxLength);
    std::ranges::replace_if(name, IsForbidden, L'_');
    // When only dots and spaces are left, the search gives npos, and npos + 1 is 0, so everything
    // goes.
    name.erase(name.find_last_not_of(L". ") + 1);
    return AvoidDeviceName(name);
}

std::wstring MakeNumberedName(std::wstring_view stem, int number, std::wstring_view extension) {
    std::wstring name(stem);
    if (number > 1) name += L" (" + std::to_wstring(number) + L")";
    return name.append(extension);
}
