#include "youtube/updates/update_script.h"

#include "core/text.h"

namespace {

// Between double quotes the command interpreter acts on "%" alone, and no path holds a double quote.
std::wstring EscapeForBatch(std::wstring_view text) { return ReplaceAll(text, L"%", L"%%"); }

// For a literal in single quotes, which PowerShell also ends at the typographic ones.
std::wstring EscapeForPowerShell(std::wstring_view text) {
    constexpr std::wstring_view kSingleQuotes = L"'\u2018\u2019\u201A\u201B";
    std::wstring escaped;
    for (const wchar_t character : text) escaped.append(kSingleQuotes.find(character) == text.npos ? 1 : 2, character);
    return escaped;
}

}  // namespace

std::string MakeUpdateScript(std::wstring_view zip, std::wstring_view folder, std::wstring_view exeName) {
    const std::wstring archive = EscapeForBatch(zip);
    const std::wstring home = EscapeForBatch(folder);
    const std::wstring unpacked = home + L"\\update_temp";
    const std::wstring lines[] = {
        L"@echo off",
        // The interpreter decodes each line as it comes to it, so from here on the file is read as UTF-8.
        L"chcp 65001 > nul",
        L"echo Updating Lirabel...",
        L"timeout /t 2 /nobreak > nul",
        L"powershell -Command \"Expand-Archive -LiteralPath '" + EscapeForPowerShell(archive) +
            L"' -DestinationPath '" + EscapeForPowerShell(unpacked) + L"' -Force\"",
        L"xcopy /s /y /q \"" + unpacked + L"\\*\" \"" + home + L"\\\"",
        L"rmdir /s /q \"" + unpacked + L"\"",
        L"del \"" + archive + L"\"",
        L"start \"\" \"" + home + L"\\" + EscapeForBatch(exeName) + L"\"",
        L"del \"%~f0\"",
    };

    std::string script;
    for (const std::wstring& line : lines) script += WideToUtf8(line) + "\r\n";
    return script;
}
