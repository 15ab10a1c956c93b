#include "platform/speech/narrator.h"

#include <ole2.h>
#include <uiautomationcore.h>
#include <wrl/client.h>

#include <atomic>

#include "platform/speech/com_text.h"

namespace speech {
namespace {

using Microsoft::WRL::ComPtr;

// MinGW's headers lack these.
constexpr int kNotificationKindOther = 4;
constexpr int kProcessingImportantAll = 0;
constexpr int kProcessingImportantMostRecent = 1;
constexpr LONG kRootObjectId = -25;

// Resolved by name: older systems have no notifications.
struct Automation {
    HRESULT(WINAPI* host_provider_from_window)(HWND, IRawElementProviderSimple**) = nullptr;
    LRESULT(WINAPI* return_provider)(HWND, WPARAM, LPARAM, IRawElementProviderSimple*) = nullptr;
    HRESULT(WINAPI* raise_notification)(IRawElementProviderSimple*, int, int, BSTR, BSTR) = nullptr;
    bool usable = false;

    Automation() {
        const HMODULE module = LoadLibraryW(L"uiautomationcore.dll");
        usable = module && win::FindEntryPoint(module, "UiaHostProviderFromHwnd", host_provider_from_window) &&
                 win::FindEntryPoint(module, "UiaReturnRawElementProvider", return_provider) &&
                 win::FindEntryPoint(module, "UiaRaiseNotificationEvent", raise_notification);
    }
};

const Automation& GetAutomation() {
    static const Automation automation;
    return automation;
}

// An element with nothing of its own: its host window supplies every property.
class Provider final : public IRawElementProviderSimple {
public:
    static ComPtr<IRawElementProviderSimple> For(HWND window) { return new Provider(window); }

    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        *object = id == __uuidof(IUnknown) || id == __uuidof(IRawElementProviderSimple) ? this : nullptr;
        if (!*object) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }

    STDMETHODIMP get_ProviderOptions(ProviderOptions* options) override {
        *options = ProviderOptions_ServerSideProvider;
        return S_OK;
    }
    STDMETHODIMP GetPatternProvider(PATTERNID, IUnknown** pattern) override {
        *pattern = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetPropertyValue(PROPERTYID, VARIANT* value) override {
        VariantInit(value);
        return S_OK;
    }
    STDMETHODIMP get_HostRawElementProvider(IRawElementProviderSimple** host) override {
        return GetAutomation().host_provider_from_window(window_, host);
    }

private:
    explicit Provider(HWND window) : window_(window) {}

    const HWND window_;
    std::atomic<ULONG> references_ = 0;
};

LRESULT CALLBACK NarratorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT && static_cast<LONG>(lParam) == kRootObjectId) {
        return GetAutomation().return_provider(window, wParam, lParam, Provider::For(window).Get());
    }
    // Tells UI Automation to let go of the providers that it was handed.
    if (message == WM_DESTROY) GetAutomation().return_provider(window, 0, 0, nullptr);
    return DefWindowProcW(window, message, wParam, lParam);
}

constexpr wchar_t kNotifyingClass[] = L"SpeechNotifications";

// The window of the calling thread that already raises notifications, else its main window: one with a title bar that
// nothing owns. It may be hidden. A main window that has since lost its title bar, in full screen, keeps its notifier.
HWND FindHostWindow() {
    struct Search {
        HWND notifier = nullptr;
        HWND main = nullptr;
    } search;
    const WNDENUMPROC consider = [](HWND window, LPARAM found) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(found);
        if (GetWindow(window, GW_OWNER)) return TRUE;
        search.notifier = FindWindowExW(window, nullptr, kNotifyingClass, nullptr);
        if (search.notifier) return FALSE;
        if (!search.main && (GetWindowLongW(window, GWL_STYLE) & WS_SYSMENU)) search.main = window;
        return TRUE;
    };
    EnumThreadWindows(GetCurrentThreadId(), consider, reinterpret_cast<LPARAM>(&search));
    return search.notifier ? GetParent(search.notifier) : search.main;
}

// The window that raises the notifications, created when it is first needed.
HWND GetNotifyingWindow() {
    const HWND host = FindHostWindow();
    if (!host) return nullptr;
    if (const HWND existing = FindWindowExW(host, nullptr, kNotifyingClass, nullptr)) return existing;

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = NarratorWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kNotifyingClass;
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, kNotifyingClass, L"", WS_CHILD | WS_VISIBLE | WS_DISABLED, 0, 0, 0, 0, host, nullptr,
                           windowClass.hInstance, nullptr);
}

}  // namespace

void TellNarrator(const Request& request) {
    if (!win::Handle(OpenMutexW(SYNCHRONIZE, FALSE, L"NarratorRunning")) || !GetAutomation().usable) return;
    const HWND window = GetNotifyingWindow();
    if (!window) return;

    // An empty notification that replaces the earlier ones is the only way to stop.
    const ComText text(SysAllocString(request.text.c_str()));
    const ComText activity(SysAllocString(L"Announcement"));
    const int processing = request.interrupt ? kProcessingImportantMostRecent : kProcessingImportantAll;
    GetAutomation().raise_notification(Provider::For(window).Get(), kNotificationKindOther, processing, text.get(),
                                       activity.get());
}

}  // namespace speech
