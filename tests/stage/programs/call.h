#pragma once

#include <windows.h>

#include <string>

// Calls any exported function. A request is "LIBRARY FUNCTION ARGUMENT...", where an argument is a number, "<HEX" for a
// pointer to those bytes, or ">SIZE:HEX" for a pointer to a buffer of that size that starts with them.
// The reply is "RESULT HEX..." with the final content of each ">" buffer, or "! REASON".
std::string Call(const std::string& request);

// What the hands and the probe share. A WM_NULL with this wParam, when sent, has the probe run the request in the
// mailbox and leave the reply there; when posted, it has the probe set the event "StageReached0". Posted with the
// lParam kHandleDisplayEvents, it has Wine first deal with the display's events that have come in for the thread.
constexpr WPARAM kProbeMark = 0x57A6E;
constexpr LPARAM kHandleDisplayEvents = 1;
constexpr DWORD kMailboxSize = 16 << 20;

inline char* OpenMailbox() {
    const HANDLE mapping =
        CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kMailboxSize, L"StageMailbox");
    return static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 0));
}

inline void FillMailbox(char* mailbox, const std::string& text) { mailbox[text.copy(mailbox, kMailboxSize - 1)] = 0; }
