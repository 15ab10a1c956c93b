// Wine's UI Automation has no notifications. Placed beside the program, this one prints them to the program's output,
// after asking the provider's host window for its element as Narrator would.
#include <windows.h>

#include <ole2.h>
#include <uiautomationcore.h>

#include "report.h"

namespace {

constexpr LPARAM kRootObjectId = -25;
constexpr LRESULT kElement = 0x51A;
constexpr int kReplaceEarlier = 1;
thread_local HWND g_host = nullptr;

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND window, IRawElementProviderSimple** provider) {
    g_host = window;
    *provider = nullptr;
    return S_OK;
}

__declspec(dllexport) LRESULT WINAPI
    UiaReturnRawElementProvider(HWND, WPARAM, LPARAM, IRawElementProviderSimple* provider) {
    return provider ? kElement : 0;
}

__declspec(dllexport) HRESULT WINAPI
    UiaRaiseNotificationEvent(IRawElementProviderSimple* provider, int, int processing, BSTR text, BSTR) {
    IRawElementProviderSimple* host = nullptr;
    provider->get_HostRawElementProvider(&host);
    if (SendMessageW(g_host, WM_GETOBJECT, 0, kRootObjectId) != kElement) return E_FAIL;
    if (processing == kReplaceEarlier) Report("stop");
    if (SysStringLen(text) > 0) ReportSaid(text);
    return S_OK;
}
}
