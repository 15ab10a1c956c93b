// Message hooks that Windows loads into the program under test, much as it loads a screen reader's. They read what only
// the owning process can (menus, fonts), and tell the tests when a key has been dealt with.
#include <string>

#include "call.h"
#include "platform/win/handles.h"

namespace {

void SignalReached(WPARAM key) {
    const win::Handle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, (L"StageReached" + std::to_wstring(key)).c_str()));
    if (event) SetEvent(event.get());
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK OnSentMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_NULL && sent->wParam == kProbeMark) {
        static char* const mailbox = OpenMailbox();
        FillMailbox(mailbox, Call(mailbox));
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

extern "C" __declspec(dllexport) LRESULT CALLBACK OnQueuedMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* queued = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && (wParam & PM_REMOVE)) {
        if (queued->message == WM_KEYUP || queued->message == WM_SYSKEYUP) SignalReached(LOBYTE(queued->wParam));
        if (queued->message == WM_NULL && queued->wParam == kProbeMark) {
            // Wine reads the display's events only when the thread waits, and one that waits for nothing reads them.
            if (queued->lParam == kHandleDisplayEvents) MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
            SignalReached(0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}
