// Has JAWS's window and its COM object, and reports what it is told until its standard input ends.
#include <thread>

#include "platform/win/handles.h"
#include "report.h"

namespace {

constexpr wchar_t kClassId[] = L"{6F0D1F6A-5B1C-4F5E-9C39-0E7A1B2C3D4E}";
// Our own numbers: GetIDsOfNames gives them out and Invoke gets them back.
enum : DISPID { kSayString = 1, kStopSpeech };

// Lives as long as the process, and is its own factory.
struct Api : IDispatch, IClassFactory {
    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        *object = nullptr;
        // Both bases derive from IUnknown, so the cast has to choose one. IUnknown goes through
        // IDispatch each time, as COM tells objects apart by that pointer.
        if (id == IID_IUnknown || id == IID_IDispatch) *object = static_cast<IDispatch*>(this);
        if (id == IID_IClassFactory) *object = static_cast<IClassFactory*>(this);
        return *object ? S_OK : E_NOINTERFACE;
    }
    // Fixed counts, as the object is a static in main and no Release may delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    // Every client gets this same object, so there is no state for each of them.
    STDMETHODIMP CreateInstance(IUnknown*, REFIID id, void** object) override { return QueryInterface(id, object); }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* id) override {
        const std::wstring_view name = names[0];
        *id = name == L"SayString" ? kSayString : name == L"StopSpeech" ? kStopSpeech : DISPID{DISPID_UNKNOWN};
        return *id == DISPID_UNKNOWN ? DISP_E_UNKNOWNNAME : S_OK;
    }

    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* call, VARIANT*, EXCEPINFO*, UINT*) override {
        // COM hands over arguments in reverse: for SayString, [1] is the text and [0] the flag
        // that asks to interrupt.
        const VARIANT* lastFirst = call->rgvarg;
        if (id == kSayString && (call->cArgs != 2 || lastFirst[1].vt != VT_BSTR || lastFirst[0].vt != VT_BOOL)) {
            return DISP_E_TYPEMISMATCH;
        }
        // The stop is reported before the text, so SayString("a", true) gives "stop" and then "a".
        // For StopSpeech the test ends at the id, and the arguments, which it may not have, are
        // not read.
        if (id == kStopSpeech || lastFirst[0].boolVal) Report("stop");
        if (id == kSayString) ReportSaid(lastFirst[1].bstrVal);
        return S_OK;
    }
};

}  // namespace

int main() {
    // In a single-threaded apartment COM delivers calls from other processes through this thread's
    // messages, so Invoke runs only while the loop below does.
    const win::ComScope com(COINIT_APARTMENTTHREADED);
    // The size is in bytes and takes in the closing zero, as REG_SZ requires.
    RegSetKeyValueW(HKEY_CLASSES_ROOT, L"FreedomSci.JawsApi\\CLSID", nullptr, REG_SZ, kClassId, sizeof kClassId);
    static Api api;
    CLSID id;
    DWORD registration = 0;
    if (FAILED(CLSIDFromString(kClassId, &id)) ||
        FAILED(CoRegisterClassObject(id, static_cast<IClassFactory*>(&api), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE,
                                     &registration))) {
        return 1;
    }

    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = L"JFWUI2";
    RegisterClassW(&windowClass);
    CreateWindowW(windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);

    // Comes after both the object and the window are in place, so whoever waits for this line can
    // look for either at once.
    Report("ready");
    // Waiting for the input blocks, so it has a thread of its own. The id is captured here because
    // inside the lambda GetCurrentThreadId would name the new thread.
    const std::jthread input([mainThread = GetCurrentThreadId()] {
        WaitForEndOfInput();
        PostThreadMessageW(mainThread, WM_QUIT, 0, 0);
    });
    // WM_QUIT makes GetMessageW return 0 and an error makes it return -1; both end the loop.
    for (MSG message; GetMessageW(&message, nullptr, 0, 0) > 0;) DispatchMessageW(&message);
    CoRevokeClassObject(registration);
}
