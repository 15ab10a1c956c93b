// The tests' hands: makes the Windows calls that arrive on standard input, one a line, and prints each reply.
// A line is "WINDOW REQUEST". With window 0 the call is made here, else by the probe on that window's own thread.
#include <iostream>
#include <string>

#include "call.h"
#include "platform/win/handles.h"

namespace {

constexpr UINT kProbeTimeoutMs = 30000;

using Hook = win::Owned<HHOOK, UnhookWindowsHookEx>;

Hook InstallProbe(int kind, const char* name) {
    const HMODULE probe = LoadLibraryW(L"probe.dll");
    HOOKPROC procedure = nullptr;
    if (!probe || !win::FindEntryPoint(probe, name, procedure)) return {};
    return Hook(SetWindowsHookExW(kind, procedure, probe, 0));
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
    const Hook sent = InstallProbe(WH_CALLWNDPROC, "OnSentMessage");
    const Hook queued = InstallProbe(WH_GETMESSAGE, "OnQueuedMessage");
    if (!sent || !queued) return 1;
    std::ios::sync_with_stdio(false);
    UINT_PTR window = 0;
    for (std::string request; std::cin >> window && std::getline(std::cin, request);) {
        std::cout << (window ? CallInside(reinterpret_cast<HWND>(window), request) : Call(request)) << std::endl;
    }
}
