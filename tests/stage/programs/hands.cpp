// The tests' hands: makes the Windows calls that arrive on standard input, one a line, and prints each reply.
// A line is "WINDOW REQUEST". With window 0 the call is made here, else by the probe on that window's own thread.
#include <iostream>
#include <string>

#include "call.h"
#include "platform/win/handles.h"

namespace {

constexpr UINT kProbeTimeoutMs = 30000;

bool InstallProbe() {
    const HMODULE probe = LoadLibraryW(L"probe.dll");
    const auto install = [probe](int kind, const char* name) {
        HOOKPROC hook = nullptr;
        return win::FindEntryPoint(probe, name, hook) && SetWindowsHookExW(kind, hook, probe, 0);
    };
    return probe && install(WH_CALLWNDPROC, "OnSentMessage") && install(WH_GETMESSAGE, "OnQueuedMessage");
}

std::string CallInside(HWND window, const std::string& request) {
    static char* const mailbox = OpenMailbox();
    FillMailbox(mailbox, request);
    SendMessageTimeoutW(window, WM_NULL, kProbeMark, 0, SMTO_NORMAL, kProbeTimeoutMs, nullptr);
    if (request != mailbox) return mailbox;
    return IsWindow(window) ? "! the window does not answer" : "! the window is gone";
}

}  // namespace

int main() {
    SetProcessDPIAware();
    if (!InstallProbe()) return 1;
    std::ios::sync_with_stdio(false);
    UINT_PTR window = 0;
    for (std::string request; std::cin >> window && std::getline(std::cin, request);) {
        std::cout << (window ? CallInside(reinterpret_cast<HWND>(window), request) : Call(request)) << std::endl;
    }
}
