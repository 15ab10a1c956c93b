#include "playback/recording_name.h"

#include <utility>

#include "core/file_name.h"
#include "core/settings.h"
#include "core/text.h"

namespace {

constexpr std::pair<std::wstring_view, std::wstring_view> kPlaceholders[] = {
    {L"{année}", L"%Y"},  {L"{annee}", L"%Y"},   {L"{mois}", L"%m"},   {L"{jour}", L"%d"},  {L"{heure}", L"%H"},
    {L"{minute}", L"%M"}, {L"{seconde}", L"%S"}, {L"{year}", L"%Y"},   {L"{month}", L"%m"}, {L"{day}", L"%d"},
    {L"{hour}", L"%H"},   {L"{min}", L"%M"},     {L"{second}", L"%S"}, {L"{sec}", L"%S"}};

// Leaves room for a number and an extension within the file system's 255.
constexpr std::size_t kLongestName = 240;

// Empty for a conversion that does not exist: Windows' C library may end the program over one.
std::wstring Convert(wchar_t letter, const std::tm& time) {
    // It also lacks these standard ones.
    constexpr std::pair<wchar_t, const char*> kCombined[] = {
        {L'F', "%Y-%m-%d"}, {L'T', "%H:%M:%S"}, {L'R', "%H:%M"}, {L'D', "%m/%d/%y"}};
    std::string format;
    if (std::wstring_view(L"aAbBcdHIjmMpSUwWxXyYzZ%").find(letter) != std::wstring_view::npos)
        format = {'%', static_cast<char>(letter)};
    for (const auto& [combined, parts] : kCombined) {
        if (letter == combined) format = parts;
    }
    char text[128];
    return Utf8ToWide({text, std::strftime(text, sizeof text, format.c_str(), &time)});
}

// One conversion at a time, so that the rest of the template never passes through the C library's code page.
std::wstring FormatName(std::wstring_view format, const std::tm& time) {
    std::wstring name;
    for (auto at = format.find(L'%'); at != format.npos; at = format.find(L'%')) {
        const std::wstring converted = at + 1 < format.size() ? Convert(format[at + 1], time) : L"";
        if (converted.empty()) return {};
        name.append(format.substr(0, at)).append(converted);
        format.remove_prefix(at + 2);
    }
    name += format;
    return name.size() > kLongestName ? L"" : MakeSafeFileName(name, kLongestName);
}

}  // namespace

std::wstring ExpandRecordingTemplate(std::wstring_view nameTemplate) {
    std::wstring format(nameTemplate);
    for (const auto& [placeholder, conversion] : kPlaceholders) format = ReplaceAll(format, placeholder, conversion);
    return format;
}

std::wstring MakeRecordingFileName(std::wstring_view nameTemplate, const std::tm& localTime) {
    const std::wstring name = FormatName(ExpandRecordingTemplate(nameTemplate), localTime);
    return name.empty() ? FormatName(kDefaultRecordingTemplate, localTime) : name;
}
